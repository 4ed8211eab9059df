#pragma once
// Handlers a window adds beside the chart commands' own on the chart's
// legend hooks, its after-draw event and the left axis' label hook. The
// commands run their rule first (the legend title, the rewrite of very small
// labels), then these in the order added.

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace quillon {

struct ChartHooks {
    std::vector<std::function<void(QRect& rect)>> legendRect;
    std::vector<std::function<void(int index, int& x, int& y, int& xColor)>> legendPos;
    std::vector<std::function<void(QPainter& painter)>> afterDraw;
    std::vector<std::function<void(double value, QString& text)>> leftLabel;

    void clear()
    {
        legendRect.clear();
        legendPos.clear();
        afterDraw.clear();
        leftLabel.clear();
    }
};

}  // namespace quillon
