#pragma once
// The record buffers of libUEMF, owned: records built by its constructors
// are appended here, and the finished file is handed over as bytes so that
// it can be written whole (libUEMF itself would write to an open file as it
// goes, leaving a partial file behind on failure).

#include <uemf.h>
#include <uwmf.h>

#include <QImage>
#include <cstdint>
#include <string_view>

namespace quillon {

// An enhanced metafile growing record by record.
class TEmfRecords {
public:
    TEmfRecords();
    ~TEmfRecords();
    TEmfRecords(const TEmfRecords&) = delete;
    TEmfRecords& operator=(const TEmfRecords&) = delete;

    void Clear();
    // Appends a record made by one of libUEMF's constructors and frees it; a
    // constructor that failed (null) raises EAssertionFailed.
    void Append(char* record);
    // Fills in the header's totals (bytes, records, object table size); the
    // end-of-file record must be the last one appended.
    void Finish(uint16_t handles);
    EMFTRACK* Track() { return &m_track; }
    std::string_view Bytes() const { return {m_track.buf, m_track.used}; }

private:
    EMFTRACK m_track{};
    size_t m_last = 0;  // where the last record starts
};

// A placeable classic metafile growing record by record.
class TWmfRecords {
public:
    TWmfRecords();
    ~TWmfRecords();
    TWmfRecords(const TWmfRecords&) = delete;
    TWmfRecords& operator=(const TWmfRecords&) = delete;

    void Clear();
    // The placeable and standard headers, as U_WMRHEADER_set makes them.
    void AppendHeader(char* headers);
    void Append(char* record);
    // Fills in the header's totals (size, object table size, largest record).
    void Finish(uint16_t objects);
    std::string_view Bytes() const { return {m_track.buf, m_track.used}; }

private:
    WMFTRACK m_track{};
    uint32_t m_largestWords = 0;
};

// A device-independent bitmap of an image as libUEMF lays it out, rows
// bottom-up: 24-bit for opaque pictures, or 32-bit with premultiplied alpha.
class TDib {
public:
    TDib(const QImage& image, bool alpha, int dpi);
    ~TDib();
    TDib(const TDib&) = delete;
    TDib& operator=(const TDib&) = delete;

    PU_BITMAPINFO Info() const { return m_info; }
    char* Bits() const { return m_bits; }
    uint32_t BitsSize() const { return m_bitsSize; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    PU_BITMAPINFO m_info = nullptr;
    char* m_bits = nullptr;
    uint32_t m_bitsSize = 0;
    int m_width = 0, m_height = 0;
};

}  // namespace quillon
