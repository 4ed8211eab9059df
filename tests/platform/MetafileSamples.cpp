/*
 * Paints the fixed sample picture and builds the chart that the metafile tests write out and then
 * look for in the parsed records. PaintSample draws each primitive at coordinates the header also
 * exports, so a test can compare record geometry with those constants. RotatedLabel and
 * LabelTransform share one transform, so a test can recompute where a rotated label's text starts.
 * MakeChart builds and lays out a QCustomPlot, RenderChart draws it through QCPPainter onto any
 * paint device, and the two bitmap functions render the same paintings to images for viewing by
 * eye.
 */
#include "platform/MetafileSamples.h"

#include <qcustomplot.h>

#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>

namespace quillon::test {

QTransform LabelTransform(QPointF middle, qreal screenAngle)
{
    // The origin moves to the label's middle first and is then turned about it. The angle is
    // negated because a positive Qt rotation turns clockwise when y points down, so 60 gives text
    // rising to the right at 60°.
    QTransform t;
    t.translate(middle.x(), middle.y());
    t.rotate(-screenAngle);  // counter-clockwise on screen
    return t;
}

namespace {

// Centres the text on `middle` along its own baseline, 8 pixels above it in the rotated frame. The
// width comes from integer font metrics, which is why the test halves a floored advance. For
// "Mg2+" the middle is ((40,300)+(120,161))/2 = (80, 230.5).
void RotatedLabel(QPainter& p, const QString& text, QPointF middle, qreal angle)
{
    // save/restore keeps the combined label transform from reaching the drawing that follows.
    p.save();
    p.setTransform(LabelTransform(middle, angle), true);
    const qreal w = p.fontMetrics().horizontalAdvance(text);
    p.drawText(QPointF(-w / 2, -8), text);
    p.restore();
}

}  // namespace

void PaintSample(QPainter& p)
{
    p.fillRect(QRect(QPoint(0, 0), kSampleSize), Qt::white);

    // A Piper-like cation triangle, filled, with its rotated side labels.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(200, 220, 255));
    p.drawPolygon(kTriangle, 3);
    QFont label("Liberation Serif", 11);
    p.setFont(label);
    RotatedLabel(p, "Mg2+", (QPointF(kTriangle[0]) + QPointF(kTriangle[2])) / 2, 60);
    RotatedLabel(p, "Na+ + K+", (QPointF(kTriangle[2]) + QPointF(kTriangle[1])) / 2, -60);

    // A hollow diamond.
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::NoBrush);
    // Drawn with NoBrush and a red pen; the test finds this hollow shape by its pen COLORREF
    // 0x0000FF.
    const QPoint diamond[4] = {{330, 250}, {380, 170}, {430, 250}, {380, 330}};
    p.drawPolygon(diamond, 4);

    // Every dash style the charts use.
    const Qt::PenStyle styles[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    // These give GDI pen styles 0 to 4, and the NoPen fill below adds style 5, the six styles the
    // test expects.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(0, 0, 128), 1, styles[i]));
        p.drawLine(QPointF(250, 20 + 10 * i), QPointF(450, 20 + 10 * i));
    }

    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 160, 0));
    p.drawRect(QRectF(20, 20, 60, 40));
    p.setBrush(Qt::yellow);
    p.drawEllipse(QRectF(100, 20, 60, 40));

    // A curved outline, filled translucently.
    QPainterPath path;
    path.moveTo(20, 100);
    path.cubicTo(60, 60, 100, 140, 140, 100);
    path.lineTo(140, 140);
    path.lineTo(20, 140);
    path.closeSubpath();
    // NoPen makes this the null-pen shape. The translucent brush is what the test expects as a
    // blended image in EMF and as a solid colour over white in WMF.
    p.setPen(Qt::NoPen);
    p.setBrush(kTranslucentOrange);
    p.drawPath(path);

    p.setPen(Qt::black);
    QFont plain("Liberation Sans", 12);
    p.setFont(plain);
    p.drawText(kPlainTextAt, "Plain 12pt");
    QFont bold = plain;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QPointF(160, 125), "Bold");
    QFont italic = plain;
    italic.setItalic(true);
    p.setFont(italic);
    p.setPen(Qt::darkGreen);
    p.drawText(QPointF(220, 125), "Italic");
    QFont underline = plain;
    underline.setUnderline(true);
    p.setFont(underline);
    p.setPen(Qt::blue);
    p.drawText(QPointF(280, 125), "Underline");
    p.setFont(plain);
    p.setPen(Qt::black);
    // The test expects this line back as two separate text items, the first character standing
    // alone.
    p.drawText(QPointF(160, 150), QString::fromUtf8("\u03A9 m\u00B2 \u00B0C"));
    RotatedLabel(p, "Vertical", QPointF(465, 200), 90);

    // A shape cut by a clip rectangle.
    p.setClipRect(kClip);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(128, 0, 128));
    p.drawEllipse(QRect(280, 300, 140, 80));
    // Clipping is switched off right after the ellipse, so exactly one shape carries kClip.
    p.setClipping(false);

    // A 16×16 gradient with red x*16 and green y*16 (0 to 240), stretched into the 32×32
    // kImageRect; the test checks the source width and the destination.
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(x * 16, y * 16, 128));
    }
    p.drawImage(kImageRect, image);
}

std::unique_ptr<QCustomPlot> MakeChart(QSize size)
{
    auto plot = std::make_unique<QCustomPlot>();
    plot->resize(size);
    // A new top row holds the title above the axis rectangle.
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(
        0, 0,
        new QCPTextElement(plot.get(), "Observed and simulated heads", QFont("Liberation Sans", 12, QFont::Bold)));
    QVector<double> x, observed, simulated;
    // 21 samples at x = 0, 0.5 … 10. Observed stays within 7..13 and simulated within 8..13, both
    // inside the y range 6..14 set below.
    for (int i = 0; i <= 20; ++i) {
        x.append(i * 0.5);
        observed.append(10 + 3 * std::sin(i * 0.4));
        simulated.append(10.5 + 2.5 * std::sin(i * 0.4 + 0.3));
    }
    QCPGraph* g0 = plot->addGraph();
    g0->setName("Observed");
    g0->setData(x, observed);
    g0->setPen(QPen(Qt::blue, 2));
    g0->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, Qt::blue, Qt::white, 7));
    QCPGraph* g1 = plot->addGraph();
    g1->setName("Simulated");
    g1->setData(x, simulated);
    g1->setPen(QPen(Qt::red, 1, Qt::DashLine));
    g1->setBrush(QColor(255, 0, 0, 40));
    g1->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, 6));
    plot->xAxis->setLabel("Time (days)");
    plot->yAxis->setLabel("Head (m)");
    plot->xAxis->setRange(0, 10);
    plot->yAxis->setRange(6, 14);
    plot->legend->setVisible(true);
    // Replotting lays out the plot, so the axis rectangle and coordToPixel that the chart test
    // reads match what toPainter later draws.
    plot->replot();
    return plot;
}

void RenderChart(QCustomPlot& plot, QPaintDevice& device, QSize size)
{
    QCPPainter painter(&device);
    // Each setMode call adds a mode. The chart is drawn as vector operations without cached
    // pixmaps, so lines and text reach the device as records.
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    plot.toPainter(&painter, size.width(), size.height());
}

QImage SampleBitmap()
{
    QImage image(kSampleSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Antialiasing is off so the bitmap shows the same hard edges a metafile viewer draws.
    p.setRenderHint(QPainter::Antialiasing, false);
    PaintSample(p);
    return image;
}

QImage ChartBitmap(QCustomPlot& plot, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    // Same size and white background as the metafile, with no vector modes, for comparison by eye.
    plot.toPainter(&painter, size.width(), size.height());
    return image;
}

}  // namespace quillon::test
