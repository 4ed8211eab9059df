// Our metafiles as another program draws them: LibreOffice converts them to
// PNG (skipped where it is not installed), and the result must show lines,
// fills, translucency and rotated text where Qt's own bitmap has them.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "platform/Metafile.h"
#include "platform/MetafileSamples.h"

namespace quillon {
namespace {

QString LibreOffice()
{
    for (const char* name : {"libreoffice", "soffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

// Converts `files` to PNG files of the same base names in `out`, with a
// profile of its own so that a LibreOffice already running does not take
// the job over.
bool ConvertToPng(const QString& program, const QStringList& files, const QString& out, const QString& profile)
{
    QProcess lo;
    lo.start(program, QStringList{"-env:UserInstallation=file://" + profile, "--headless", "--convert-to", "png",
                                  "--outdir", out} +
                          files);
    return lo.waitForFinished(300000) && lo.exitStatus() == QProcess::NormalExit;
}

QImage OnWhite(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

bool Ink(QRgb c)
{
    return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200;
}

// The converted page holds the picture at its middle; the offset where the
// picture's ink lines up best with the bitmap's.
QPoint Locate(const QImage& page, const QImage& bitmap)
{
    const QPoint centre((page.width() - bitmap.width()) / 2, (page.height() - bitmap.height()) / 2);
    QPoint best = centre;
    int bestScore = -1;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            int score = 0;
            for (int y = 0; y < bitmap.height(); y += 3) {
                for (int x = 0; x < bitmap.width(); x += 3) {
                    const QPoint at = centre + QPoint(dx, dy) + QPoint(x, y);
                    if (!page.rect().contains(at)) continue;
                    score += Ink(bitmap.pixel(x, y)) && Ink(page.pixel(at));
                }
            }
            if (score > bestScore) {
                bestScore = score;
                best = centre + QPoint(dx, dy);
            }
        }
    }
    return best;
}

int InkIn(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) n += image.rect().contains(x, y) && Ink(image.pixel(x, y));
    }
    return n;
}

// Of the 8-pixel blocks that hold ink in `a`, the share that hold ink in
// `b` as well (or in a block beside it).
double SharedInk(const QImage& a, const QImage& b)
{
    constexpr int k = 8;
    auto inked = [k](const QImage& image, int bx, int by) { return InkIn(image, QRect(bx * k, by * k, k, k)) > 0; };
    int total = 0, shared = 0;
    for (int by = 0; by < a.height() / k; ++by) {
        for (int bx = 0; bx < a.width() / k; ++bx) {
            if (!inked(a, bx, by)) continue;
            ++total;
            bool near = false;
            for (int y = by - 1; y <= by + 1 && !near; ++y) {
                for (int x = bx - 1; x <= bx + 1 && !near; ++x) near = inked(b, x, y);
            }
            shared += near;
        }
    }
    return total ? double(shared) / total : 0.0;
}

bool Near(QRgb c, QColor want, int tolerance = 30)
{
    return std::abs(qRed(c) - want.red()) <= tolerance && std::abs(qGreen(c) - want.green()) <= tolerance &&
           std::abs(qBlue(c) - want.blue()) <= tolerance;
}

QString Describe(QRgb c)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// A thick black line under a translucent blue rectangle.
void PaintTranslucency(QPainter& p)
{
    p.fillRect(QRect(0, 0, 100, 100), Qt::white);
    p.setPen(QPen(Qt::black, 6));
    p.drawLine(50, 5, 50, 95);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255, 100));
    p.drawRect(20, 30, 60, 40);
}

TEST(MetafileInLibreOffice, ShowsWhatTheBitmapShows)
{
    const QString program = LibreOffice();
    if (program.isEmpty()) GTEST_SKIP() << "LibreOffice (Debian package libreoffice-draw) is not installed";
    QTemporaryDir dir;
    const QString dual = dir.filePath("dual.emf"), plain = dir.filePath("plain.emf"), wmf = dir.filePath("classic.wmf"),
                  translucent = dir.filePath("translucent.emf");
    auto sample = [](QPainter& p) { test::PaintSample(p); };
    WriteMetafile(dual, MetafileKind::Emf, test::kSampleSize, sample);
    WriteMetafile(plain, MetafileKind::Emf, test::kSampleSize, sample, {}, EmfRecords::Plain);
    WriteMetafile(wmf, MetafileKind::Wmf, test::kSampleSize, sample);
    WriteMetafile(translucent, MetafileKind::Emf, QSize(100, 100), PaintTranslucency);
    const QString out = dir.filePath("png");
    QDir().mkpath(out);
    ASSERT_TRUE(ConvertToPng(program, {dual, plain, wmf, translucent}, out, dir.filePath("profile")));

    const QImage bitmap = test::SampleBitmap().convertToFormat(QImage::Format_RGB32);
    const QPointF labelMiddles[3] = {(QPointF(test::kTriangle[0]) + QPointF(test::kTriangle[2])) / 2,
                                     (QPointF(test::kTriangle[2]) + QPointF(test::kTriangle[1])) / 2,
                                     QPointF(465, 200)};
    for (const char* name : {"dual", "plain", "classic"}) {
        SCOPED_TRACE(name);
        const QImage page = OnWhite(QImage(out + "/" + name + ".png"));
        ASSERT_FALSE(page.isNull()) << "no PNG for " << name;
        const QImage picture = page.copy(QRect(Locate(page, bitmap), bitmap.size()));
        // Everything in its place, nothing extra.
        EXPECT_GT(SharedInk(bitmap, picture), 0.9);
        EXPECT_GT(SharedInk(picture, bitmap), 0.9);
        // Fills: the triangle, and the translucent orange as it looks over white.
        EXPECT_TRUE(Near(picture.pixel(120, 260), QColor(200, 220, 255)))
            << Describe(picture.pixel(120, 260)).toStdString();
        // LibreOffice takes the plain records' blended bitmap as not
        // premultiplied, which darkens it a little; still translucent.
        const QRgb orange = picture.pixel(80, 130);
        if (std::string(name) == "plain")
            EXPECT_TRUE(qRed(orange) > 180 && qGreen(orange) > 140 && qBlue(orange) > 100)
                << Describe(orange).toStdString();
        else
            EXPECT_TRUE(Near(orange, QColor(255, 191, 127))) << Describe(orange).toStdString();
        // The rotated labels, beside the triangle's sides and at the right.
        for (const QPointF& middle : labelMiddles) {
            const QRect box = QRectF(middle - QPointF(24, 24), QSizeF(48, 48)).toRect();
            const int want = InkIn(bitmap, box), got = InkIn(picture, box);
            EXPECT_GT(want, 40);
            EXPECT_GT(got, want / 2) << "label at " << middle.x() << "," << middle.y();
            EXPECT_LT(got, want * 2) << "label at " << middle.x() << "," << middle.y();
        }
        // The dashed lines are dashed: gaps along the dash line.
        int gaps = 0;
        for (int x = 260; x < 440; ++x) gaps += !Ink(picture.pixel(x, 30)) && !Ink(picture.pixel(x, 29));
        EXPECT_GT(gaps, 15);
    }

    // The EMF+ fill is translucent: the line shows through it, tinted blue.
    const QImage page = OnWhite(QImage(out + "/translucent.png"));
    ASSERT_FALSE(page.isNull());
    QImage reference(100, 100, QImage::Format_RGB32);
    {
        QPainter p(&reference);
        PaintTranslucency(p);
    }
    const QImage picture = page.copy(QRect(Locate(page, reference), reference.size()));
    EXPECT_TRUE(Near(picture.pixel(30, 50), QColor(155, 155, 255))) << Describe(picture.pixel(30, 50)).toStdString();
    EXPECT_TRUE(Near(picture.pixel(50, 50), QColor(0, 0, 100), 40)) << Describe(picture.pixel(50, 50)).toStdString();
    EXPECT_TRUE(Near(picture.pixel(50, 15), Qt::black, 40)) << Describe(picture.pixel(50, 15)).toStdString();
}

}  // namespace
}  // namespace quillon
