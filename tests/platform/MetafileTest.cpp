/*
 * Writes pictures as enhanced and classic metafiles, parses them back with the test parser and
 * checks the records against the geometry that was painted. The parameterised suite runs each test
 * once per kind, each with its own temporary folder, and first asserts that the parser found no
 * problems. It then checks texts, pens, brushes, clips, images and object counts. Further tests
 * cover the EMF description pair, WMF coordinate cutting and the dash splitting classic files
 * need. Helpers read files back, format parser output for failure messages and can copy files out
 * for viewing.
 */
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

#include "common/Errors.h"
#include "platform/EmfPaintDevice.h"
#include "platform/Metafile.h"
#include "platform/MetafileEngine.h"
#include "platform/MetafileParser.h"
#include "platform/MetafileSamples.h"
#include "platform/WmfPaintDevice.h"

namespace quillon {
namespace {

using test::TParsedMetafile;

std::string ReadAll(const QString& path)
{
    QFile f(path);
    // An unreadable file yields empty bytes rather than an error, and the parse result decides the
    // outcome.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

TParsedMetafile Parse(MetafileKind kind, const std::string& bytes)
{
    return kind == MetafileKind::Emf ? test::ParseEmf(bytes) : test::ParseWmf(bytes);
}

QString Ext(MetafileKind kind)
{
    return kind == MetafileKind::Emf ? ".emf" : ".wmf";
}

std::string Problems(const TParsedMetafile& m)
{
    std::string all;
    // One problem per line, for the assertion message.
    for (const std::string& p : m.problems) all += p + "\n";
    return all;
}

std::string Texts(const TParsedMetafile& m)
{
    std::string all;
    // Brackets show leading and trailing spaces, as in "? ".
    for (const test::TParsedText& t : m.texts) all += "[" + t.text.toStdString() + "] ";
    return all;
}

// Set QUILLON_METAFILE_SAMPLES to a folder to keep the files and their
// bitmaps for viewing (e.g. after converting them with LibreOffice).
void Keep(const QString& name, const QString& path)
{
    const QString dir = qEnvironmentVariable("QUILLON_METAFILE_SAMPLES");
    if (dir.isEmpty()) return;
    // QFile::copy does not overwrite an existing file, so an older copy is removed first.
    QFile::remove(dir + "/" + name);
    QFile::copy(path, dir + "/" + name);
}

void KeepImage(const QString& name, const QImage& image)
{
    const QString dir = qEnvironmentVariable("QUILLON_METAFILE_SAMPLES");
    if (!dir.isEmpty()) image.save(dir + "/" + name, "BMP");
}

int PointSize12Pixels()
{
    // Pixel height of a 12 pt font at the image's logical DPI. At 96 dpi this is 12*96/72 = 16, so
    // the file's font height is expected as -16, the negative value meaning character height.
    return int(std::lround(12.0 * QImage(1, 1, QImage::Format_RGB32).logicalDpiY() / 72.0));
}

bool Near(QPoint a, QPointF b, int tolerance = 1)
{
    // Each axis is compared separately against the unrounded point.
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

class MetafileKindTest : public ::testing::TestWithParam<MetafileKind> {
protected:
    // Each test instance gets its own folder, removed with the fixture. FailedWriteLeavesNoFile
    // relies on it starting empty.
    QTemporaryDir dir;
};

TEST_P(MetafileKindTest, SampleRecordsAreWellFormedAndInPlace)
{
    const MetafileKind kind = GetParam();
    const QString path = dir.filePath("sample" + Ext(kind));
    WriteMetafile(path, kind, test::kSampleSize, [](QPainter& p) { test::PaintSample(p); });
    Keep("sample" + Ext(kind), path);
    KeepImage("sample.bmp", test::SampleBitmap());
    const TParsedMetafile m = Parse(kind, ReadAll(path));
    ASSERT_TRUE(m.problems.empty()) << Problems(m);
    const int dpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiX();

    if (kind == MetafileKind::Emf) {
        EXPECT_EQ(m.bounds, QRect(0, 0, 480, 360));
        // The frame is in hundredths of a millimetre. At 96 dpi, 480 px is 5 inches = 12700.
        EXPECT_EQ(m.frame.width(), int(std::lround(480 * 2540.0 / dpi)));
        EXPECT_TRUE(m.description.isEmpty());
    } else {
        // With `inch` equal to the DPI, one placeable unit is one pixel.
        EXPECT_EQ(m.placeableBox, QRect(QPoint(0, 0), QPoint(480, 360)));
        EXPECT_EQ(m.inch, dpi);
    }

    // Text stays text, in its font and place.
    const test::TParsedText* plain = m.FindText("Plain 12pt");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->reference, test::kPlainTextAt.toPoint());
    EXPECT_EQ(plain->fontHeight, -PointSize12Pixels());
    EXPECT_EQ(plain->escapement, 0);
    EXPECT_EQ(plain->face, "Liberation Sans");
    EXPECT_EQ(plain->weight, 400);
    const QFontMetricsF fm(QFont("Liberation Sans", 12));
    // The per-character advances must add up to the whole string's advance within a pixel, so
    // glyphs do not drift along the line.
    EXPECT_NEAR(std::accumulate(plain->dx.begin(), plain->dx.end(), 0), fm.horizontalAdvance("Plain 12pt"), 1.0);
    ASSERT_NE(m.FindText("Bold"), nullptr);
    EXPECT_EQ(m.FindText("Bold")->weight, 700);
    ASSERT_NE(m.FindText("Italic"), nullptr);
    EXPECT_TRUE(m.FindText("Italic")->italic);
    // COLORREF is 0x00BBGGRR, and dark green (0,128,0) gives 0x00008000.
    EXPECT_EQ(m.FindText("Italic")->color, 0x00008000u);  // COLORREF of dark green
    ASSERT_NE(m.FindText("Underline"), nullptr);
    EXPECT_TRUE(m.FindText("Underline")->underline);
    EXPECT_EQ(m.FindText("Underline")->color, 0x00FF0000u);
    // UTF-16 in an enhanced metafile; 8-bit text in a classic one. (Qt
    // lays out the Greek letter as an item of its own.)
    EXPECT_NE(m.FindText(kind == MetafileKind::Emf ? QString::fromUtf8("\u03A9 ") : "? "), nullptr) << Texts(m);
    EXPECT_NE(m.FindText(QString::fromUtf8("m\u00B2 \u00B0C")), nullptr) << Texts(m);

    // Rotated labels: escapement in tenths of a degree, counter-clockwise,
    // starting where the painter put the text.
    struct Rotated {
        const char* text;
        QPointF middle;
        qreal angle;
    };
    const Rotated rotated[] = {
        {"Mg2+", (QPointF(test::kTriangle[0]) + QPointF(test::kTriangle[2])) / 2, 60},
        {"Na+ + K+", (QPointF(test::kTriangle[2]) + QPointF(test::kTriangle[1])) / 2, -60},
    };
    const QFontMetricsF labelMetrics(QFont("Liberation Serif", 11));
    for (const Rotated& r : rotated) {
        const test::TParsedText* t = m.FindText(r.text);
        ASSERT_NE(t, nullptr) << r.text;
        // Tenths of a degree: 60 gives 600 and -60 gives -600.
        EXPECT_EQ(t->escapement, int(r.angle * 10)) << r.text;
        // Recomputes the start as RotatedLabel does, flooring the advance to match its integer
        // metrics. "Mg2+" starts at (-w/2, -8) from (80, 230.5), turned 60° counter-clockwise.
        const QPointF start = test::LabelTransform(r.middle, r.angle)
                                  .map(QPointF(-std::floor(labelMetrics.horizontalAdvance(r.text)) / 2, -8));
        EXPECT_TRUE(Near(t->reference, start)) << r.text << " at " << t->reference.x() << "," << t->reference.y();
    }
    ASSERT_NE(m.FindText("Vertical"), nullptr);
    EXPECT_EQ(m.FindText("Vertical")->escapement, 900);

    // Pens of every dash style, the null pen of pure fills, solid and hollow
    // brushes.
    std::set<int> penStyles;
    bool hollow = false, orange = false;
    for (const test::TParsedShape& s : m.shapes) {
        penStyles.insert(s.penStyle);
        // The red-pen, hollow-brush shape is the diamond.
        hollow |= s.brushHollow && s.penColor == 0x0000FFu;
        orange |= !s.brushHollow && s.brushColor == GdiColor(test::kTranslucentOrange);
    }
    // Styles 0 to 4 come from the dash lines and 5 from the null pen of the translucent fill.
    EXPECT_EQ(penStyles, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(hollow);
    // The translucent fill: blended over what lies below in an enhanced
    // metafile, shown as it looks over white in a classic one.
    std::vector<test::TParsedImage> blended;
    std::copy_if(m.images.begin(), m.images.end(), std::back_inserter(blended),
                 [](const test::TParsedImage& i) { return i.blended; });
    if (kind == MetafileKind::Emf) {
        ASSERT_EQ(blended.size(), 1u);
        // The blended image must cover at least 20..140 by 95..140 yet be at most 121 wide, so it
        // is cut to the path's extent rather than spanning the picture.
        EXPECT_TRUE(blended[0].dest.contains(QRect(20, 95, 120, 45)))
            << blended[0].dest.x() << "," << blended[0].dest.y();
        EXPECT_LE(blended[0].dest.width(), 121);
        // The centre pixel holds the orange premultiplied by its alpha of 128.
        EXPECT_EQ(blended[0].centreArgb, qPremultiply(test::kTranslucentOrange.rgba()));
        EXPECT_EQ(blended[0].constantAlpha, 255);
        EXPECT_FALSE(orange);
    } else {
        EXPECT_TRUE(blended.empty());
        EXPECT_TRUE(orange);
        // Alpha 128 over white gives R 255, G about 191 and B 127, which in 0x00BBGGRR is
        // 0x7FBFFF.
        EXPECT_EQ(GdiColor(test::kTranslucentOrange), 0x7FBFFFu);
    }

    // The filled triangle, exactly where it was drawn.
    auto triangle = std::find_if(m.shapes.begin(), m.shapes.end(), [](const test::TParsedShape& s) {
        // The points are compared exactly, so any rounding or offset of the polygon fails here.
        return s.points == std::vector<QPoint>{test::kTriangle[0], test::kTriangle[1], test::kTriangle[2]};
    });
    ASSERT_NE(triangle, m.shapes.end());
    EXPECT_EQ(triangle->penWidth, 2);
    EXPECT_FALSE(triangle->brushHollow);

    // The clipped ellipse, and nothing else clipped.
    int clipped = 0;
    for (const test::TParsedShape& s : m.shapes) {
        // A null clip marks an unclipped shape.
        if (s.clip.isNull()) continue;
        ++clipped;
        EXPECT_EQ(s.clip, test::kClip);
    }
    EXPECT_EQ(clipped, 1);

    // Besides the blended images, only the 16×16 bitmap is expected, and it is the last image.
    ASSERT_EQ(m.images.size(), blended.size() + 1);
    const test::TParsedImage& image = m.images.back();
    EXPECT_EQ(image.dest, test::kImageRect);
    EXPECT_EQ(image.width, 16);
    EXPECT_FALSE(image.blended);

    // Objects are replaced as they change, so few live at a time.
    EXPECT_LE(m.peakLiveObjects, 6);
    if (kind == MetafileKind::Wmf) {
        // The classic header's object-table size must also stay within six.
        EXPECT_LE(m.objects, 6);
    }
}

TEST_P(MetafileKindTest, ChartFromQCustomPlotIsWellFormedAndInPlace)
{
    const MetafileKind kind = GetParam();
    const QSize size(600, 400);
    auto plot = test::MakeChart(size);
    const QString path = dir.filePath("chart" + Ext(kind));
    // The callback receives the device itself, so QCPPainter can be constructed on it as in a
    // chart export.
    RenderMetafile(path, kind, size, [&](QPaintDevice& device) { test::RenderChart(*plot, device, size); });
    Keep("chart" + Ext(kind), path);
    KeepImage("chart.bmp", test::ChartBitmap(*plot, size));
    const TParsedMetafile m = Parse(kind, ReadAll(path));
    ASSERT_TRUE(m.problems.empty()) << Problems(m);

    // "10" is a tick label of the axes.
    for (const char* text : {"Observed and simulated heads", "Time (days)", "Observed", "Simulated", "10"}) {
        EXPECT_NE(m.FindText(text), nullptr) << text;
    }
    ASSERT_NE(m.FindText("Head (m)"), nullptr);
    EXPECT_EQ(m.FindText("Head (m)")->escapement, 900);
    EXPECT_EQ(m.FindText("Time (days)")->escapement, 0);
    EXPECT_EQ(m.FindText("Observed and simulated heads")->weight, 700);

    // Every data point of the observed series lies on a line of the file,
    // at the pixel the axes give it.
    const QCPGraph* observed = plot->graph(0);
    // Vertices of every shape are pooled, so a data point counts however the writer split the
    // lines.
    std::set<std::pair<int, int>> vertices;
    for (const test::TParsedShape& s : m.shapes) {
        for (const QPoint& p : s.points) vertices.insert({p.x(), p.y()});
    }
    int found = 0;
    for (auto it = observed->data()->constBegin(); it != observed->data()->constEnd(); ++it) {
        const QPointF px(plot->xAxis->coordToPixel(it->key), plot->yAxis->coordToPixel(it->value));
        bool hit = false;
        // Searches the rounded pixel and its eight neighbours, allowing one pixel of rounding in
        // each axis.
        for (int dx = -1; dx <= 1 && !hit; ++dx) {
            for (int dy = -1; dy <= 1 && !hit; ++dy) {
                hit = vertices.count({int(std::lround(px.x())) + dx, int(std::lround(px.y())) + dy}) > 0;
            }
        }
        found += hit;
    }
    // All 21 observed points must be found.
    EXPECT_EQ(found, observed->dataCount());
    // The plot area is clipped to the axis rectangle.
    const QRect axisRect = plot->axisRect()->rect();
    bool clippedToAxes = false;
    for (const test::TParsedShape& s : m.shapes)
        clippedToAxes |= !s.clip.isNull() && s.clip.contains(axisRect.adjusted(1, 1, -1, -1));
    EXPECT_TRUE(clippedToAxes);
}

// Coordinates that are not numbers (a chart's gaps gone wrong) leave those
// pieces out instead of writing garbage.
TEST_P(MetafileKindTest, PointsThatAreNotNumbersAreLeftOut)
{
    const MetafileKind kind = GetParam();
    const QString path = dir.filePath("nan" + Ext(kind));
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    WriteMetafile(path, kind, QSize(100, 100), [nan](QPainter& p) {
        // The NaN vertex should split the polyline into two pieces, checked at the end.
        const QPointF line[5] = {{10, 10}, {20, 20}, {nan, 5}, {30, 30}, {40, 40}};
        p.drawPolyline(line, 5);
        p.setBrush(QColor(0, 0, 255, 100));
        const QPointF area[4] = {{10, 90}, {nan, nan}, {50, 50}, {90, 90}};
        p.drawPolygon(area, 4);
        p.drawText(QPointF(nan, 10), "lost");
        p.drawEllipse(QRectF(nan, 0, 10, 10));
    });
    const TParsedMetafile m = Parse(kind, ReadAll(path));
    ASSERT_TRUE(m.problems.empty()) << Problems(m);
    EXPECT_TRUE(m.texts.empty());
    std::vector<std::vector<QPoint>> lines;
    for (const test::TParsedShape& s : m.shapes) {
        for (const QPoint& q : s.points) {
            // Every surviving coordinate must lie inside the 100×100 picture.
            EXPECT_TRUE(q.x() >= 0 && q.x() <= 100 && q.y() >= 0 && q.y() <= 100) << q.x() << "," << q.y();
        }
        // Hollow shapes are the polyline pieces; the polygon carries a blue brush and is excluded.
        if (s.brushHollow) lines.push_back(s.points);
    }
    EXPECT_EQ(lines.front(), (std::vector<QPoint>{{10, 10}, {20, 20}}));
    EXPECT_EQ(lines[1], (std::vector<QPoint>{{30, 30}, {40, 40}}));
}

TEST_P(MetafileKindTest, FileToolRecognisesTheFormat)
{
    const MetafileKind kind = GetParam();
    const QString path = dir.filePath("sample" + Ext(kind));
    WriteMetafile(path, kind, test::kSampleSize, [](QPainter& p) { test::PaintSample(p); });
    QProcess file;
    file.start("file", {"-b", path});
    // Waits up to 10 seconds, and fails if the tool cannot be run.
    ASSERT_TRUE(file.waitForFinished(10000)) << "the file tool (Debian package file) is needed";
    const QString said = QString::fromLocal8Bit(file.readAllStandardOutput());
    if (kind == MetafileKind::Emf)
        EXPECT_TRUE(said.contains("Windows Enhanced Metafile")) << said.toStdString();
    else
        EXPECT_TRUE(said.contains("Windows metafile")) << said.toStdString();
}

TEST_P(MetafileKindTest, FailedWriteLeavesNoFile)
{
    const MetafileKind kind = GetParam();
    // The folder does not exist, so the file cannot be created.
    const QString missing = dir.filePath("no such folder/picture" + Ext(kind));
    try {
        WriteMetafile(missing, kind, QSize(100, 100), [](QPainter& p) { p.drawLine(0, 0, 99, 99); });
        FAIL() << "no error for a missing folder";
    } catch (const EInOutError& e) {
        // The error message must name the file.
        EXPECT_NE(std::string(e.what()).find("picture"), std::string::npos) << e.what();
    }
    // A painting that fails leaves neither the file nor a temporary beside it.
    const QString target = dir.filePath("broken" + Ext(kind));
    EXPECT_THROW(WriteMetafile(target, kind, QSize(100, 100),
                               [](QPainter& p) {
                                   p.drawLine(0, 0, 99, 99);
                                   throw ERangeError("stop");
                               }),
                 ERangeError);
    // Both failed writes must leave the folder empty, temporary files included.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, MetafileKindTest, ::testing::Values(MetafileKind::Emf, MetafileKind::Wmf),
                         [](const auto& info) { return info.param == MetafileKind::Emf ? "Emf" : "Wmf"; });

TEST(EmfPaintDevice, StoresTheDescriptionPair)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("piper.emf");
    WriteMetafile(path, MetafileKind::Emf, QSize(200, 100), [](QPainter& p) { p.drawEllipse(10, 10, 50, 50); },
                  {"PiperGraph", "Piper plot of chemical data"});
    const TParsedMetafile m = test::ParseEmf(ReadAll(path));
    EXPECT_TRUE(m.problems.empty()) << Problems(m);
    EXPECT_EQ(m.description, "PiperGraph|Piper plot of chemical data");
    EXPECT_EQ(m.bounds, QRect(0, 0, 200, 100));
}

// Lines of a zoomed chart run far outside the picture; a classic metafile
// holds 16-bit coordinates, so they are cut, not wrapped or bent.
TEST(WmfPaintDevice, CutsLinesBeyondSixteenBitCoordinates)
{
    // The painter's scope ends before Bytes() is read, so painting has finished.
    TWmfPaintDevice device(QSize(100, 100));
    {
        QPainter p(&device);
        p.drawLine(QPointF(-100000, 50), QPointF(100000, 50));
        p.drawLine(QPointF(0, 0), QPointF(200000, 200000));
    }
    const TParsedMetafile m = test::ParseWmf(device.Bytes());
    ASSERT_TRUE(m.problems.empty()) << Problems(m);
    ASSERT_EQ(m.shapes.size(), 2u);
    // Cut at ±32000 along the line's own path.
    EXPECT_EQ(m.shapes[0].points, (std::vector<QPoint>{{-32000, 50}, {32000, 50}}));
    // The diagonal ends where it reaches 32000, staying on its line.
    EXPECT_EQ(m.shapes[1].points, (std::vector<QPoint>{{0, 0}, {32000, 32000}}));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(DashPieces, FollowsThePatternAcrossCornersAndOffset)
{
    // Dash 4, gap 2 along an L: the third dash turns the corner.
    const QPolygonF line{{0, 0}, {10, 0}, {10, 10}};
    // Length 20 with period 6: dashes at 0..4 and 6..10 on the first leg, then 12..16 and 18..20
    // on the second, giving (10,2)-(10,6) and (10,8)-(10,10).
    const std::vector<QPolygonF> pieces = DashPieces(line, {4, 2}, 0);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], (QPolygonF{{0, 0}, {4, 0}}));
    EXPECT_EQ(pieces[1], (QPolygonF{{6, 0}, {10, 0}}));
    EXPECT_EQ(pieces[2], (QPolygonF{{10, 2}, {10, 6}}));
    EXPECT_EQ(pieces[3], (QPolygonF{{10, 8}, {10, 10}}));
    // Starting 5 into the pattern begins in the gap.
    const std::vector<QPolygonF> shifted = DashPieces(QPolygonF{{0, 0}, {10, 0}}, {4, 2}, 5);
    ASSERT_EQ(shifted.size(), 2u);
    EXPECT_EQ(shifted[0], (QPolygonF{{1, 0}, {5, 0}}));
    EXPECT_EQ(shifted[1], (QPolygonF{{7, 0}, {10, 0}}));
    // No usable pattern: the line as it is.
    EXPECT_EQ(DashPieces(line, {}, 0), std::vector<QPolygonF>{line});
}

// Classic metafiles carry the dash style in the pen and draw the dashes one
// by one; enhanced ones keep the line whole.
TEST(WmfPaintDevice, WritesDashedLinesDashByDash)
{
    auto paint = [](QPainter& p) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawLine(QPointF(10, 10), QPointF(70, 10));
    };
    TWmfPaintDevice wmf(QSize(100, 20));
    TEmfPaintDevice emf(QSize(100, 20));
    // The same painting goes to both devices, and each QPainter ends with its loop pass.
    for (QPaintDevice* device : {static_cast<QPaintDevice*>(&wmf), static_cast<QPaintDevice*>(&emf)}) {
        QPainter p(device);
        paint(p);
    }
    const TParsedMetafile w = test::ParseWmf(wmf.Bytes());
    const TParsedMetafile e = test::ParseEmf(emf.Bytes());
    ASSERT_TRUE(w.problems.empty()) << Problems(w);
    ASSERT_TRUE(e.problems.empty()) << Problems(e);
    ASSERT_EQ(e.shapes.size(), 1u);
    EXPECT_EQ(e.shapes[0].penStyle, psDash);
    // Qt's dash is 4 on, 2 off in pen widths: 60 pixels hold 10 dashes.
    ASSERT_EQ(w.shapes.size(), 10u);
    for (const test::TParsedShape& s : w.shapes) EXPECT_EQ(s.penStyle, psDash);
    // Period 6 from x = 10: the second dash runs 16..20.
    EXPECT_EQ(w.shapes[1].points, (std::vector<QPoint>{{16, 10}, {20, 10}}));
}

}  // namespace
}  // namespace quillon
