#pragma once
// Small rules several chart windows share: the series colour table, the
// symbol-style, line-style and colour cycles, axis label text (value masks
// and the rewrite of very small labels) and fonts as the chart draws them.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

#include "chart/ChartSeries.h"

namespace quillon {

constexpr int SeriesColorCount = 19;
// Entry 0..18 of the series colour table.
QColor SeriesColor(int index);
// The colour of plot symbol (or series number) n: entry (n - 1) mod 19.
QColor PlotSymbolColor(int n);

// The cycles advance the stored value in place.
void NextSymbolStyle(MarkerStyle& style);  // 11 wraps to 0; skips small dot and none
void NextLineStyle(LineStyle& style);      // 6 wraps to 0; skips clear
void NextColorIndex(int& index);           // below 18 add 1, otherwise 0

// A value formatted with a mask such as "#,##0.###" or "0.00E+00": ','
// anywhere asks for thousands separators, '0' is a required digit, '#' an
// optional one; a second ';' section is used for negative values.
QString FormatFloatMask(double value, const QString& mask);

// A tick step of 1, 2 or 5 times a power of ten, at or above `raw`.
double NiceStep(double raw);

// Labels of value ticks (in order) that tell the ticks apart: the mask's
// texts while neighbouring ones differ and stay short; otherwise the digits
// the step needs are added, and very large or very small magnitudes are
// written in scientific notation ("1.5E+12").
QStringList TickLabels(const QVector<double>& ticks, const QString& mask, bool logarithmic);

// Left-axis labels: text that, without its thousands separators, reads as a
// number x with 0 < |x| < 0.001 becomes x in "%8.2g"; anything else stays.
QString SmallAxisLabel(const QString& text);

// Fonts are kept in points; the chart lays itself out in pixels at 96 per
// inch on every target, so a font is turned into its pixel size first.
QFont RenderFont(const QFont& font);

}  // namespace quillon
