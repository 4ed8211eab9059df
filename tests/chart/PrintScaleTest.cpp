// Printing draws the chart onto devices of high resolution (a printer at
// 1200 dpi, the print preview's pages): the chart must fill the page as it
// fills the screen, not show a magnified corner of itself.

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <cmath>

#include "chart/ChartModel.h"
#include "chart/ChartView.h"

using namespace quillon;

namespace {

// The lowest and the rightmost line of dark pixels running across half the
// image: the plot frame's bottom and right edges.
struct Frame {
    int bottom = -1;
    int right = -1;
};

bool Dark(QRgb c)
{
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

Frame FindFrame(const QImage& image)
{
    Frame f;
    for (int y = 0; y < image.height(); ++y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) n += Dark(image.pixel(x, y));
        if (n > image.width() / 2) f.bottom = y;
    }
    for (int x = 0; x < image.width(); ++x) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) n += Dark(image.pixel(x, y));
        if (n > image.height() / 2) f.right = x;
    }
    return f;
}

}  // namespace

TEST(PrintScale, AHighResolutionDeviceGetsTheWholeChartScaledToIt)
{
    QMainWindow window;
    auto* view = new ChartView(&window);
    window.setCentralWidget(view);
    ChartSeries& s = view->model().addSeries(SeriesKind::Line);
    for (int i = 0; i <= 10; ++i) s.addXY(i, i * i);
    window.resize(900, 600);
    window.show();
    view->refresh();

    const QSize chart(600, 400);  // the chart's size in screen pixels
    const Frame screen = FindFrame(view->renderImage(chart));
    ASSERT_GT(screen.bottom, chart.height() / 2);
    ASSERT_GT(screen.right, chart.width() / 2);

    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(dpi);
        const double scale = dpi / 96.0;
        QImage page(int(chart.width() * scale), int(chart.height() * scale), QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        {
            // As the page painter does: lay out in screen pixels, scale to the device.
            QPainter painter(&page);
            painter.scale(scale, scale);
            view->render(painter, QRect(QPoint(0, 0), chart));
        }
        const Frame printed = FindFrame(page);
        EXPECT_NEAR(printed.bottom, screen.bottom * scale, 3 * scale);
        EXPECT_NEAR(printed.right, screen.right * scale, 3 * scale);
    }
}
