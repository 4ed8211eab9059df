// Full offscreen renders of large charts, model update included: a line
// series of 1,000,000 points and a point series of 100,000 points, at
// 1000 x 700 pixels.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <random>
#include <vector>

#include "chart/ChartModel.h"
#include "chart/ChartView.h"

using namespace quillon;

namespace {

// The same size is used for the widget and for the rendered image.
const QSize Size(1000, 700);

// The data is built once, outside the timed loop, from a fixed seed, so every run draws the same
// points. With sorted x, x = i * 0.001 (0 to 999.999 for a million points); unsorted x is uniform
// over [0, 1000), the same range. The y values are 10 * sin(x / 100) plus noise with a standard
// deviation of 0.3.
void Render(benchmark::State& state, SeriesKind kind, size_t n, bool sortedX)
{
    std::vector<double> x(n), y(n);
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0, 0.3);
    std::uniform_real_distribution<double> uniform(0, 1000);
    for (size_t i = 0; i < n; ++i) {
        x[i] = sortedX ? double(i) * 0.001 : uniform(rng);
        y[i] = std::sin(x[i] * 0.01) * 10 + noise(rng);
    }
    ChartModel chart;
    chart.addTitle("Benchmark");
    chart.bottomAxis().title = "TIME";
    chart.leftAxis().title = "HEAD";
    auto& series = chart.addSeries(kind);
    series.title = "Series";
    series.color = Qt::blue;
    series.markerStyle = MarkerStyle::Circle;
    series.markerHorizSize = series.markerVertSize = 2;
    ChartView view(chart);
    view.resize(Size);
    // The data is set between beginUpdate and endUpdate in every iteration, so the model update is
    // timed together with the render.
    for (auto _ : state) {
        chart.beginUpdate();
        series.setData(x, y);
        chart.endUpdate();
        QImage image = view.renderImage(Size);
        // Reading the image's bits keeps the render from being optimised away.
        benchmark::DoNotOptimize(image.constBits());
    }
    // The item count is the points per iteration times the iterations, e.g. 3 iterations of
    // 1,000,000 points give 3,000,000.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}

void BM_LineSeriesMillion(benchmark::State& state)
{
    Render(state, SeriesKind::Line, 1'000'000, true);
}
void BM_PointSeries100k(benchmark::State& state)
{
    Render(state, SeriesKind::Point, 100'000, false);
}

// Wall-clock time is measured, and five repetitions are reported only as their mean, median and
// spread.
BENCHMARK(BM_LineSeriesMillion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PointSeries100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
