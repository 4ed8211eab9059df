/*
 * Owns the growing byte buffers that libUEMF's append functions fill with EMF and WMF records, and
 * turns a QImage into the DIB layout those records carry. Each buffer starts as a malloc block and
 * is released with std::free. Clear rewinds the counters but keeps the allocation, so one object
 * can be reused for another file. Every record handed to Append is freed by the library. Finish
 * must follow the last record, to patch header totals that are only known then. Allocation
 * failures surface as std::bad_alloc.
 */
#include "platform/MetafileRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/Errors.h"

namespace quillon {

namespace {

// The buffer's first size, and the step stored in the track's chunk field for growing it.
constexpr size_t kInitialBytes = 64 * 1024;
constexpr uint32_t kGrowBytes = 1024 * 1024;

// Uses malloc rather than new because the buffer goes into libUEMF's track and is released with
// std::free; a null result becomes std::bad_alloc like the other allocation failures here.
char* Allocate()
{
    char* buffer = static_cast<char*>(std::malloc(kInitialBytes));
    if (!buffer) throw std::bad_alloc();
    return buffer;
}

}  // namespace

TEmfRecords::TEmfRecords()
{
    m_track.buf = Allocate();
    m_track.allocated = kInitialBytes;
    m_track.chunk = kGrowBytes;
}

TEmfRecords::~TEmfRecords()
{
    std::free(m_track.buf);
}

void TEmfRecords::Clear()
{
    // Only the counts are rewound; the buffer and its allocated size stay, so the next file
    // overwrites the old bytes.
    m_last = 0;
    m_track.used = 0;
    m_track.records = 0;
    m_track.PalEntries = 0;
}

void TEmfRecords::Append(char* record)
{
    QUILLON_CHECK(record != nullptr);
    // Remembered before appending, so Finish can find the end-of-file record without walking the
    // records.
    m_last = m_track.used;
    // emf_append frees the record (last argument) whether or not it fits.
    if (emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), &m_track, 1) != 0) throw std::bad_alloc();
}

void TEmfRecords::Finish(uint16_t handles)
{
    QUILLON_CHECK(m_track.used >= sizeof(U_EMRHEADER));
    U_EMRHEADER header;
    // The header is copied out and back instead of being cast in place, so the byte buffer needs
    // no alignment for U_EMRHEADER.
    std::memcpy(&header, m_track.buf, sizeof header);
    header.nBytes = uint32_t(m_track.used);
    header.nRecords = m_track.records;
    header.nHandles = handles;
    header.nPalEntries = m_track.PalEntries;
    std::memcpy(m_track.buf, &header, sizeof header);
    // The end-of-file record closes with its own size, so that a reader can
    // walk back from the end; libUEMF 0.2.8 puts the file's size there.
    U_ENHMETARECORD last;
    std::memcpy(&last, m_track.buf + m_last, sizeof last);
    // Valid only when the end-of-file record was the final append and reaches exactly to the end
    // of the buffer.
    QUILLON_CHECK(last.iType == U_EMR_EOF && m_last + last.nSize == m_track.used);
    // Overwrites that record's last four bytes with its own size.
    std::memcpy(m_track.buf + m_track.used - 4, &last.nSize, 4);
}

TWmfRecords::TWmfRecords()
{
    m_track.buf = Allocate();
    m_track.allocated = kInitialBytes;
    m_track.chunk = kGrowBytes;
}

TWmfRecords::~TWmfRecords()
{
    std::free(m_track.buf);
}

void TWmfRecords::Clear()
{
    m_track.used = 0;
    m_track.records = 0;
    m_track.largest = 0;
    m_track.sumObjects = 0;
    m_largestWords = 0;
}

void TWmfRecords::AppendHeader(char* headers)
{
    QUILLON_CHECK(headers != nullptr && m_track.used == 0);
    if (wmf_header_append(reinterpret_cast<U_METARECORD*>(headers), &m_track, 1) != 0) throw std::bad_alloc();
}

void TWmfRecords::Append(char* record)
{
    QUILLON_CHECK(record != nullptr);
    const uint32_t bytes = U_wmr_size(reinterpret_cast<const U_METARECORD*>(record));
    // The header's maxSize counts 16-bit words, so the byte size is halved; records added through
    // AppendHeader are not counted.
    m_largestWords = std::max(m_largestWords, bytes / 2);
    if (wmf_append(reinterpret_cast<U_METARECORD*>(record), &m_track, 1) != 0) throw std::bad_alloc();
}

void TWmfRecords::Finish(uint16_t objects)
{
    QUILLON_CHECK(m_track.used >= U_SIZE_WMRPLACEABLE + U_SIZE_WMRHEADER);
    U_WMRHEADER header;
    char* at = m_track.buf + U_SIZE_WMRPLACEABLE;
    std::memcpy(&header, at, U_SIZE_WMRHEADER);
    // The size leaves out the placeable header and is split into low and high 16-bit halves: 70000
    // words gives Sizew[0] 4464 and Sizew[1] 1.
    const uint32_t words = uint32_t((m_track.used - U_SIZE_WMRPLACEABLE) / 2);
    header.Sizew[0] = uint16_t(words & 0xFFFF);
    header.Sizew[1] = uint16_t(words >> 16);
    header.nObjects = objects;
    header.maxSize = m_largestWords;
    std::memcpy(at, &header, U_SIZE_WMRHEADER);
}

TDib::TDib(const QImage& image, bool alpha, int dpi) : m_width(image.width()), m_height(image.height())
{
    // libUEMF takes R, G, B, A bytes, top row first.
    const QImage rgba = image.convertToFormat(alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
    PU_RGBQUAD table = nullptr;
    int tableSize = 0;
    if (RGBA_to_DIB(&m_bits, &m_bitsSize, &table, &tableSize, reinterpret_cast<const char*>(rgba.constBits()), m_width,
                    m_height, int(rgba.bytesPerLine()), alpha ? U_BCBM_COLOR32 : U_BCBM_COLOR24, 0, 1) != 0 ||
        !m_bits) {
        std::free(table);
        throw std::bad_alloc();
    }
    std::free(table);
    // Resolution in pixels per metre, as the bitmap header stores it: 96 dpi gives 96 / 0.0254 =
    // 3779.5, rounded to 3780.
    const int32_t perMetre = int32_t(std::lround(dpi / 0.0254));
    const U_BITMAPINFOHEADER header =
        bitmapinfoheader_set(m_width, m_height, 1, alpha ? 32 : 24, U_BI_RGB, m_bitsSize, perMetre, perMetre, 0, 0);
    m_info = bitmapinfo_set(header, nullptr);
    // A constructor that throws runs no destructor, so the bits allocated above are freed here by
    // hand.
    if (!m_info) {
        std::free(m_bits);
        throw std::bad_alloc();
    }
}

TDib::~TDib()
{
    std::free(m_info);
    std::free(m_bits);
}

}  // namespace quillon
