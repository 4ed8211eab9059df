#pragma once
// The word "EXPLANATION" above the legend. The window's drawing routines ask
// for it (`wanted`); the legend hooks make room for it, keep the legend
// inside the chart and draw it after the chart.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QPainter;

namespace quillon {

class ChartModel;

class LegendTitle {
public:
    static constexpr const char* Text = "EXPLANATION";
    // The words drawn; a window may put its own (the hydrograph window's legend text).
    QString text = QString::fromLatin1(Text);

    bool wanted = false;
    // Bubble legends move each item further down by its symbol size, and its
    // text and colour box left by the shift that kept the legend inside.
    bool bubbleMode = false;
    int bubbleSymbolSize = 0;  // used when no per-item size is given
    // The symbol size of legend item `index` (bubble legends list bubbles of
    // different sizes).
    std::function<int(int index)> itemSymbolSize;
    // Nonlinear-interval charts: the second item, when it lands on another
    // line, stands under the first.
    bool secondItemUnderFirst = false;

    QRect legendRect;  // as last laid out (after the changes below)
    QPoint titlePos;
    int shift = 0;  // how far the legend was moved left to stay inside

    // Legend rectangle rule: room for the title, then kept 20 pixels inside
    // the chart. With the chart's height given, a legend that the title
    // would push past the bottom edge (a legend along the bottom) grows
    // upwards instead.
    void layoutRect(QRect& rect, const QFont& legendFont, int chartWidth, int chartHeight = 0);
    // Legend item rule.
    void placeItem(int index, int& x, int& y, int& xColor);
    // After the chart is drawn.
    void draw(QPainter& painter, const QFont& legendFont) const;

    // Hooks the rules into the chart's legend and after-draw events.
    void install(ChartModel& chart);

private:
    int m_titleHeight = 0;
    QPoint m_firstItem;
};

}  // namespace quillon
