/*
 * A byte buffer that appends integers and floats in little-endian order whatever the host's byte
 * order, and can overwrite values already written at a given offset. Wider writers are built from
 * narrower ones: U32 writes two U16s, and each U16 writes two bytes, low byte first. For example,
 * U32(0x11223344) appends 44 33 22 11. The Patch methods let a size be written as a placeholder
 * and filled in later at its recorded position.
 */
#pragma once
// Little-endian byte buffer for building metafile records, with patching of
// sizes and counts that are only known once the records behind them exist.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quillon {

class TLeBytes {
public:
    void U8(uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    // Signed values are written as their two's-complement bits. I16(-2) appends FE FF.
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // The float's bit pattern is copied, not converted, so the bytes are its IEEE single-precision
    // form in little-endian order.
    void F32(float v)
    {
        uint32_t bits;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Raw(std::string_view bytes) { m_bytes.append(bytes); }
    void Zeros(size_t count) { m_bytes.append(count, '\0'); }
    // Appends zero bytes until the size is a multiple of `multiple`, which must be nonzero. For
    // example, with 6 bytes and multiple 4, two zeros are added.
    void PadTo(size_t multiple)
    {
        while (m_bytes.size() % multiple) U8(0);
    }
    // Overwrites two bytes already in the buffer. pos + 1 must be below Size(), because the string
    // is indexed without a check.
    void PatchU16(size_t pos, uint16_t v)
    {
        m_bytes[pos] = char(v & 0xFF);
        m_bytes[pos + 1] = char(v >> 8);
    }
    // Needs four bytes in place, from pos through pos + 3, and writes them low half first.
    void PatchU32(size_t pos, uint32_t v)
    {
        PatchU16(pos, uint16_t(v));
        PatchU16(pos + 2, uint16_t(v >> 16));
    }
    size_t Size() const { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }
    void Clear() { m_bytes.clear(); }

private:
    std::string m_bytes;
};

}  // namespace quillon
