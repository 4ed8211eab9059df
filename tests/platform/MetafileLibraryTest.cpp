// The metafiles we write, read back by libUEMF's own record checks, by the
// batch line of a real chart window, and (where LibreOffice is installed)
// converted to bitmaps and compared with what Qt paints.

#include <gtest/gtest.h>
#include <qcustomplot.h>
#include <uemf.h>
#include <uemf_safe.h>
#include <upmf.h>
#include <uwmf.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "FixturePaths.h"
#include "TestWindows.h"
#include "app/Batch.h"
#include "app/Windows.h"
#include "platform/Metafile.h"
#include "platform/MetafileParser.h"
#include "platform/MetafileSamples.h"
#include "ui/MyForm.h"
#include "ui/Prompts.h"

namespace quillon {
namespace {

// Returns an empty string when the file cannot be opened. For an EMF that reaches LibraryProblems
// as "only 0 records", so a missing output fails the test instead of crashing it.
std::string ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// The EMF+ records we write, each checked by the library's reader of that
// record type (which validates sizes and counts against the record's end).
using TPlusCheck = std::function<bool(const char* record)>;

// Built once, as a function-local static, and keyed by the EMF+ type with U_PMR_RECFLAG ORed in,
// because LibraryProblems looks up h.Type exactly as it is read from each record. Each lambda runs
// libUEMF's getter, which checks sizes against the record's end, and then pins values we always
// write: the header's dual flag with a positive dpi, pixel page units at scale 1, antialiasing on,
// object ids below 64, at least two line points and three polygon points, and replace-mode clips.
const std::map<int, TPlusCheck>& PlusChecks()
{
    static const std::map<int, TPlusCheck> checks = {
        {U_PMR_HEADER | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             U_PMF_GRAPHICSVERSION version;
             int dual = 0, video = 0;
             uint32_t dpiX = 0, dpiY = 0;
             return U_PMR_HEADER_get(r, &h, &version, &dual, &video, &dpiX, &dpiY) && dual == 1 && dpiX > 0;
         }},
        {U_PMR_ENDOFFILE | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             return U_PMR_ENDOFFILE_get(r, &h) != 0;
         }},
        {U_PMR_SETPAGETRANSFORM | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             int unit = -1;
             U_FLOAT scale = 0;
             return U_PMR_SETPAGETRANSFORM_get(r, &h, &unit, &scale) && unit == U_UT_Pixel && scale == 1.0f;
         }},
        {U_PMR_SETANTIALIASMODE | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             int mode = 0, on = 0;
             return U_PMR_SETANTIALIASMODE_get(r, &h, &mode, &on) && on == 1;
         }},
        {U_PMR_SETTEXTRENDERINGHINT | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             int hint = 0;
             return U_PMR_SETTEXTRENDERINGHINT_get(r, &h, &hint) != 0;
         }},
        {U_PMR_OBJECT | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             uint32_t id = 0, size = 0;
             int type = 0, continued = 0;
             const char* data = nullptr;
             return U_PMR_OBJECT_get(r, &h, &id, &type, &continued, &size, &data) && id < 64 && data != nullptr;
         }},
        {U_PMR_DRAWLINES | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             uint32_t pen = 0, count = 0;
             int ctype = 0, dtype = 0, relative = 0;
             U_PMF_POINTF* points = nullptr;
             // The getter returns the points in memory the caller frees, so they are freed before
             // the result is returned.
             const int ok = U_PMR_DRAWLINES_get(r, &h, &pen, &ctype, &dtype, &relative, &count, &points);
             std::free(points);
             return ok && count >= 2;
         }},
        {U_PMR_FILLPOLYGON | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             int btype = 0, ctype = 0, relative = 0;
             uint32_t brush = 0, count = 0;
             U_PMF_POINTF* points = nullptr;
             const int ok = U_PMR_FILLPOLYGON_get(r, &h, &btype, &ctype, &relative, &brush, &count, &points);
             std::free(points);
             return ok && count >= 3;
         }},
        {U_PMR_FILLPATH | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             uint32_t path = 0, brush = 0;
             int btype = 0;
             return U_PMR_FILLPATH_get(r, &h, &path, &btype, &brush) != 0;
         }},
        {U_PMR_DRAWDRIVERSTRING | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             uint32_t font = 0, brush = 0, flags = 0, hasMatrix = 0, count = 0;
             int btype = 0;
             uint16_t* glyphs = nullptr;
             U_PMF_POINTF* points = nullptr;
             U_PMF_TRANSFORMMATRIX* matrix = nullptr;
             const int ok = U_PMR_DRAWDRIVERSTRING_get(r, &h, &font, &btype, &brush, &flags, &hasMatrix, &count,
                                                       &glyphs, &points, &matrix);
             // Computed before the frees because it reads through matrix. The data must hold a
             // fixed 40 bytes plus 10 per glyph: 5 glyphs need DataSize of at least 90. Size must
             // exceed DataSize by exactly the 12-byte common header.
             const bool whole = ok && count > 0 && btype == 1 && (flags & U_DSO_CmapLookup) && hasMatrix == 1 &&
                                matrix && matrix->m11 == 1 && matrix->m22 == 1 && matrix->dX == 0 &&
                                h.Size == h.DataSize + 12 && 40 + 10 * count <= h.DataSize;
             std::free(glyphs);
             std::free(points);
             std::free(matrix);
             return whole;
         }},
        {U_PMR_SETWORLDTRANSFORM | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             U_PMF_TRANSFORMMATRIX m;
             return U_PMR_SETWORLDTRANSFORM_get(r, &h, &m) != 0;
         }},
        {U_PMR_RESETWORLDTRANSFORM | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             return U_PMR_RESETWORLDTRANSFORM_get(r, &h) != 0;
         }},
        {U_PMR_SETCLIPRECT | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             int mode = -1;
             U_PMF_RECTF rect;
             return U_PMR_SETCLIPRECT_get(r, &h, &mode, &rect) && mode == U_CM_Replace;
         }},
        {U_PMR_RESETCLIP | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             return U_PMR_RESETCLIP_get(r, &h) != 0;
         }},
        {U_PMR_DRAWIMAGE | U_PMR_RECFLAG,
         [](const char* r) {
             U_PMF_CMN_HDR h;
             uint32_t image = 0;
             int ctype = 0;
             uint32_t attributes = 0;
             int32_t unit = 0;
             U_PMF_RECTF source, dest;
             return U_PMR_DRAWIMAGE_get(r, &h, &image, &ctype, &attributes, &unit, &source, &dest) != 0;
         }},
    };
    return checks;
}

// Every record of an EMF (EMF+ ones inside comments included) or WMF file
// as libUEMF checks it; returns what it refused, empty when all passed.
std::string LibraryProblems(MetafileKind kind, const std::string& bytes, std::map<int, int>* plusTypes = nullptr)
{
    std::string problems;
    auto problem = [&](const std::string& text) { problems += text + "\n"; };
    // The checks read in place; give them aligned, writable memory.
    std::vector<uint32_t> words(bytes.size() / 4 + 2, 0);
    char* base = reinterpret_cast<char*>(words.data());
    std::memcpy(base, bytes.data(), bytes.size());
    const char* end = base + bytes.size();
    size_t count = 0;
    if (kind == MetafileKind::Emf) {
        // The count grows only when a record is passed over; a break leaves it at the index of the
        // failing record.
        for (const char* at = base; at < end; ++count) {
            uint32_t size = 0, type = 0;
            // A size of 0 is refused because the walk advances by size, and a zero would loop
            // forever.
            if (!U_emf_record_sizeok(at, end, &size, &type, 1) || size == 0) {
                problem("record " + std::to_string(count) + ": size");
                break;
            }
            if (!U_emf_record_safe(at))
                problem("record " + std::to_string(count) + " (type " + std::to_string(type) + ")");
            // A comment: type, size, byte count, then the bytes ("EMF+" first).
            uint32_t cbData = 0;
            // cbData sits after the 4-byte type and 4-byte size, and is copied with memcpy because
            // `at` has no alignment promise. The next line keeps the EMF+ walk inside the comment
            // through the test 12 + cbData <= size.
            if (type == U_EMR_COMMENT) std::memcpy(&cbData, at + 8, 4);
            if (type == U_EMR_COMMENT && cbData >= 4 && 12 + cbData <= size && std::memcmp(at + 12, "EMF+", 4) == 0) {
                // EMF+ records start after the 12-byte comment header and the 4-byte "EMF+" tag,
                // and end where the comment's data ends.
                const char* plus = at + 16;
                const char* plusEnd = at + 12 + cbData;
                while (plus < plusEnd) {
                    U_PMF_CMN_HDR h;
                    const char* walk = plus;
                    // A Size under 12 could not even hold the common header and would stall the
                    // walk. A Size running past plusEnd would read outside the comment.
                    if (!U_PMF_CMN_HDR_get(&walk, &h) || h.Size < 12 || plus + h.Size > plusEnd) {
                        problem("EMF+ record in comment " + std::to_string(count) + ": size");
                        break;
                    }
                    // Counts by the raw type, flag included, which is how callers index plusTypes.
                    if (plusTypes) ++(*plusTypes)[h.Type];
                    auto check = PlusChecks().find(h.Type);
                    if (check == PlusChecks().end())
                        problem("EMF+ record of unexpected type " + std::to_string(h.Type));
                    else if (!check->second(plus))
                        problem("EMF+ record of type " + std::to_string(h.Type) + " in comment " +
                                std::to_string(count));
                    plus += h.Size;
                }
            }
            at += size;
        }
    } else {
        U_WMRPLACEABLE placeable;
        U_WMRHEADER header;
        // wmfheader_get returns the number of header bytes it consumed. Zero or less means the
        // headers were refused, and no record walk is tried.
        const int headerSize = wmfheader_get(base, end, &placeable, &header);
        if (headerSize <= 0) return "headers\n";
        for (const char* at = base + headerSize; at < end; ++count) {
            // The library returns the record's size when it accepts the record, and 0 otherwise.
            // Since the walk advances by that size, 0 must end it.
            const size_t size = U_WMRRECSAFE_get(at, end);
            if (size == 0) {
                problem("record " + std::to_string(count));
                break;
            }
            at += size;
        }
    }
    // Fewer than 10 records is itself a problem, so an empty or cut-short file fails even when
    // every record present passed.
    if (count < 10) problem("only " + std::to_string(count) + " records");
    return problems;
}

// name becomes the suffix of each instantiated test's name.
struct TFlavour {
    const char* name;
    MetafileKind kind;
    EmfRecords records;
};

class MetafileLibraryTest : public ::testing::TestWithParam<TFlavour> {
protected:
    // Created per test, so each flavour writes into its own folder, which is removed afterwards.
    QTemporaryDir dir;
};

// The Wmf flavour passes EmfRecords::Dual, yet its plusTypes stay empty, because the WMF branch of
// LibraryProblems never fills them.
TEST_P(MetafileLibraryTest, EveryRecordOfTheSampleAndChartPassesTheLibrarysChecks)
{
    const TFlavour f = GetParam();
    const QString sample = dir.filePath("sample");
    WriteMetafile(
        sample, f.kind, test::kSampleSize, [](QPainter& p) { test::PaintSample(p); }, {}, f.records);
    const QSize size(600, 400);
    auto plot = test::MakeChart(size);
    const QString chart = dir.filePath("chart");
    RenderMetafile(
        chart, f.kind, size, [&](QPaintDevice& device) { test::RenderChart(*plot, device, size); }, {}, f.records);
    for (const QString& path : {sample, chart}) {
        SCOPED_TRACE(path.toStdString());
        std::map<int, int> plusTypes;
        EXPECT_EQ(LibraryProblems(f.kind, ReadAll(path), &plusTypes), "");
        if (f.kind == MetafileKind::Emf && f.records == EmfRecords::Dual) {
            // Lines, fills and text all go out as EMF+ as well.
            for (int type : {U_PMR_HEADER, U_PMR_DRAWLINES, U_PMR_FILLPOLYGON, U_PMR_DRAWDRIVERSTRING, U_PMR_OBJECT,
                             U_PMR_SETCLIPRECT, U_PMR_ENDOFFILE}) {
                EXPECT_GT(plusTypes[type | U_PMR_RECFLAG], 0) << U_pmr_names(type);
            }
            // Exactly one EMF+ header, however many comments carry EMF+ records.
            EXPECT_EQ(plusTypes[U_PMR_HEADER | U_PMR_RECFLAG], 1);
        } else {
            EXPECT_TRUE(plusTypes.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flavours, MetafileLibraryTest,
                         ::testing::Values(TFlavour{"EmfPlus", MetafileKind::Emf, EmfRecords::Dual},
                                           TFlavour{"EmfPlain", MetafileKind::Emf, EmfRecords::Plain},
                                           TFlavour{"Wmf", MetafileKind::Wmf, EmfRecords::Dual}),
                         [](const auto& info) { return std::string(info.param.name); });

// The translucent fill is an EMF+ fill of the colour as drawn, alpha kept;
// the plain records after it still carry the blended bitmap.
TEST(EmfPlus, KeepsTranslucentFillsAndTheirPlainStandIn)
{
    QTemporaryDir dir;
    const QString dual = dir.filePath("dual.emf"), plain = dir.filePath("plain.emf");
    WriteMetafile(dual, MetafileKind::Emf, test::kSampleSize, [](QPainter& p) { test::PaintSample(p); });
    WriteMetafile(
        plain, MetafileKind::Emf, test::kSampleSize, [](QPainter& p) { test::PaintSample(p); }, {}, EmfRecords::Plain);
    // These use our own parser, which also yields shapes, texts and images for comparing the two
    // EMF files.
    const test::TParsedMetafile d = test::ParseEmf(ReadAll(dual));
    const test::TParsedMetafile p = test::ParseEmf(ReadAll(plain));
    ASSERT_TRUE(d.problems.empty());
    ASSERT_TRUE(p.problems.empty());
    EXPECT_TRUE(d.plusDual);
    const uint32_t orange = test::kTranslucentOrange.rgba();  // 0x80FF8000, the ARGB of EMF+
    EXPECT_NE(std::find(d.plusFillColors.begin(), d.plusFillColors.end(), orange), d.plusFillColors.end());
    EXPECT_TRUE(p.plusRecordCounts.empty());
    // Type 70 is the comment record, the only carrier of EMF+ here, so the plain file must have
    // none.
    EXPECT_EQ(p.recordCounts.count(70), 0u);
    // The plain part is the same in both.
    EXPECT_EQ(d.shapes.size(), p.shapes.size());
    EXPECT_EQ(d.texts.size(), p.texts.size());
    EXPECT_EQ(d.images.size(), p.images.size());
    // The dual file must equal the plain one plus its comment records. at() throws if the dual
    // file has no comment, which fails the test.
    EXPECT_EQ(d.recordCount - d.recordCounts.at(70), p.recordCount);
}

// The Water Budgets chart, saved from the batch line in every metafile
// flavour; --emf-plain switches the EMF+ records off for the images after it.
TEST(MetafileFromWindow, WaterBudgetsChartPassesTheLibrarysChecks)
{
    QTemporaryDir dir;
    // Built in place and reset right after the batch run, so the program windows are gone before
    // the files are checked and before dir is removed.
    std::optional<testing::ProgramWindows> program(std::in_place);
    const QString list = QString::fromStdString(test::FixturePath("budgets/aquilex.lst"));
    const QString dual = dir.filePath("budgets.emf"), plain = dir.filePath("plain.emf"),
                  wmf = dir.filePath("budgets.wmf");
    QString errors;
    QTextStream err(&errors);
    // The order of arguments matters. --emf-plain comes after the dual EMF and the WMF, so only
    // the last image is written without EMF+.
    const int code =
        RunBatch(ParseBatchArguments({"--window", "budgets", "--set", "rgDataSource=1", "--open", list, "--size",
                                      "800x500", "--image", dual, "--image", wmf, "--emf-plain", "--image", plain}),
                 err);
    program.reset();
    ASSERT_EQ(code, 0) << errors.toStdString();

    std::map<int, int> plusTypes;
    EXPECT_EQ(LibraryProblems(MetafileKind::Emf, ReadAll(dual), &plusTypes), "");
    EXPECT_GT(plusTypes[U_PMR_DRAWLINES | U_PMR_RECFLAG], 0);
    EXPECT_GT(plusTypes[U_PMR_DRAWDRIVERSTRING | U_PMR_RECFLAG], 0);
    plusTypes.clear();
    EXPECT_EQ(LibraryProblems(MetafileKind::Emf, ReadAll(plain), &plusTypes), "");
    EXPECT_TRUE(plusTypes.empty());
    EXPECT_EQ(LibraryProblems(MetafileKind::Wmf, ReadAll(wmf)), "");
    for (const QString& path : {dual, plain}) {
        const test::TParsedMetafile m = test::ParseEmf(ReadAll(path));
        // gtest evaluates the streamed message only on failure, so front() is read only when
        // problems is not empty.
        EXPECT_TRUE(m.problems.empty()) << m.problems.front();
        // Bounds are stored with inclusive corners, so this QRect of width 800 means the header's
        // right bound was 799 and its bottom 499.
        EXPECT_EQ(m.bounds, QRect(0, 0, 800, 500));
        EXPECT_NE(m.FindText("In: STORAGE"), nullptr);
    }
}

}  // namespace
}  // namespace quillon
