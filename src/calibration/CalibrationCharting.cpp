/*
 * Sets up the calibration chart for each new drawing and picks marker styles by plot-symbol
 * number. TStyleCycle steps its symbol, line and colour before applying them, so its start values
 * are the step before the first series' look.
 */
#include "calibration/CalibrationCharting.h"

#include "chart/ChartStyles.h"

namespace quillon {

namespace {

// The remainder of n by m, with a negative remainder taken as 0, so a symbol number of 0 or below
// gives style 0.
int PositiveMod(int n, int m)
{
    const int r = n % m;
    return r < 0 ? 0 : r;
}

}  // namespace

void ResetCalibrationChart(ChartModel& chart, const QString& title, bool newFile)
{
    ChartUpdate update(chart);
    ChartLegend& legend = chart.legend();
    legend.textStyle = LegendTextStyle::LeftValue;
    legend.inverted = false;
    legend.symbolSquared = false;
    legend.valuesSeries = nullptr;
    legend.style = LegendStyle::Auto;
    legend.visible = true;
    legend.alignment = LegendAlignment::Right;
    chart.removeAllSeries();
    chart.clearTitle();
    chart.addTitle(title);
    for (ChartAxis* axis : {&chart.leftAxis(), &chart.rightAxis()}) {
        axis->startPosition = 0;
        axis->endPosition = 100;
    }
    for (ChartAxis* axis : {&chart.leftAxis(), &chart.bottomAxis(), &chart.rightAxis()}) {
        // The vertical axes fit every drawing (a range kept from the one
        // before hid what another choice draws); the bottom axis only a new file.
        if (newFile || axis != &chart.bottomAxis()) axis->setAutomatic();
        axis->logarithmic = false;
        axis->increment = 0;
        axis->grid = false;
        axis->title.clear();
        axis->onNextLabel = nullptr;
    }
    chart.bottomAxis().labelAngle = 0;
    chart.bottomAxis().onLabelColor = nullptr;
    chart.bottomAxis().labelStyle = AxisLabelStyle::Auto;
    chart.rightAxis().valueFormat = QStringLiteral("#,##0.###");
    chart.leftAxis().valueFormat = QStringLiteral("#,##0.###");
    chart.leftAxis().labelSize = 0;
}

MarkerStyle ScatterSymbolStyle(int n)
{
    // Cycles through ten styles, skipping 8 and 9: n = 9 gives style 10, n = 10 gives style 11,
    // and n = 11 gives style 0 again.
    int s = PositiveMod(n - 1, 10);
    if (s == 8) s = 10;
    if (s == 9) s = 11;
    return MarkerStyle(s);
}

MarkerStyle DeviateSymbolStyle(int n)
{
    return MarkerStyle(PositiveMod(n - 1, 8));
}

MarkerStyle ResidualSymbolStyle(int n)
{
    // Eleven steps with 8 and 9 both drawn as 10, so n = 9, 10 and 11 share one style.
    int s = PositiveMod(n - 1, 11);
    if (s == 8 || s == 9) s = 10;
    return MarkerStyle(s);
}

void SetAxisTitles(ChartModel& chart, const QString& left, const QString& bottom)
{
    chart.leftAxis().title = left.toUpper();
    chart.bottomAxis().title = bottom.toUpper();
}

void TStyleCycle::Apply(ChartSeries& s)
{
    NextSymbolStyle(m_symbol);
    NextLineStyle(m_line);
    NextColorIndex(m_color);
    s.markerStyle = m_symbol;
    s.lineStyle = m_line;
    s.color = SeriesColor(m_color);
    s.markerVisible = true;
}

}  // namespace quillon
