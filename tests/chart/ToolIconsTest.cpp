// The toolbar icons drawn with painter paths (builds without Qt SVG) show the
// same pictures as their SVG drawings.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>

#include "chart/ToolIcons.h"

using namespace quillon;

namespace {

constexpr int kSize = 48;

QImage Blank()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage FromSvg(const char* body)
{
    QImage image = Blank();
    QSvgRenderer renderer(QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)") + body +
                          QByteArray("</svg>"));
    EXPECT_TRUE(renderer.isValid());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

QImage FromPainter(ToolIcon icon)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kSize / 24.0, kSize / 24.0);
    DrawToolIcon(painter, icon);
    return image;
}

// Pixels whose colour or coverage differ by more than an eighth in a channel.
int DifferentPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 32 || std::abs(qGreen(p) - qGreen(q)) > 32 ||
                std::abs(qBlue(p) - qBlue(q)) > 32 || std::abs(qAlpha(p) - qAlpha(q)) > 32)
                ++count;
        }
    return count;
}

const ToolIcon kIcons[] = {ToolIcon::ZoomIn, ToolIcon::ZoomOut,   ToolIcon::Pan,       ToolIcon::Print,
                           ToolIcon::Format, ToolIcon::FormatOld, ToolIcon::SaveImage, ToolIcon::Close};

}  // namespace

TEST(ToolIcons, PainterDrawingMatchesTheSvgDrawing)
{
    for (ToolIcon icon : kIcons) {
        SCOPED_TRACE(static_cast<int>(icon));
        const QImage svg = FromSvg(ToolIconSvg(icon));
        const QImage drawn = FromPainter(icon);
        // The SVG renderer paints through QPainter too: at most a few edge
        // pixels of a rounded corner may come out otherwise.
        EXPECT_LE(DifferentPixels(svg, drawn), 8);
    }
}

TEST(ToolIcons, EachPictureIsItsOwn)
{
    // A painter drawing that fell through to another icon's picture, or to
    // nothing, differs from its SVG by far more than the edges.
    const QImage zoomOut = FromSvg(ToolIconSvg(ToolIcon::ZoomOut));
    EXPECT_GT(DifferentPixels(zoomOut, FromPainter(ToolIcon::ZoomIn)), 24);  // the plus sign's upright
    EXPECT_GT(DifferentPixels(FromSvg(ToolIconSvg(ToolIcon::Format)), FromPainter(ToolIcon::FormatOld)), 200);
    EXPECT_GT(DifferentPixels(Blank(), FromPainter(ToolIcon::Pan)), 300);
}

TEST(ToolIcons, IconsHaveEverySizeOfTheToolbar)
{
    for (ToolIcon icon : kIcons) {
        const QIcon made = MakeToolIcon(icon);
        ASSERT_FALSE(made.isNull());
        for (int size : {16, 24, 32, 48}) EXPECT_EQ(made.pixmap(size, size).size(), QSize(size, size));
    }
}
