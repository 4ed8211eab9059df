/*
 * Sets up a title above the chart legend through three chart hooks. The legend-rectangle hook
 * makes the rectangle wide and tall enough for the title and moves it back inside the chart. The
 * item hook moves each legend item down below the title. The after-draw hook paints the text.
 * placeItem reads the title height and shift that layoutRect last stored, so it uses zeros before
 * any layout has run. Each hook does nothing while `wanted` is false.
 */
#include "chart/LegendTitle.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "chart/ChartModel.h"
#include "chart/ChartStyles.h"

namespace quillon {

void LegendTitle::layoutRect(QRect& rect, const QFont& legendFont, int chartWidth, int chartHeight)
{
    const QFontMetrics fm(RenderFont(legendFont));
    // The underscores make the minimum width wider than the word alone; a legend that is already
    // wider keeps its own width.
    const int width = fm.horizontalAdvance(QStringLiteral("_EXPLANATION_"));
    m_titleHeight = fm.height();
    titlePos = QPoint(rect.left() + 5, rect.top() + 5);
    rect.setWidth(std::max(rect.width(), width));
    rect.setHeight(rect.height() + m_titleHeight);
    const int right = rect.left() + rect.width();
    // Example: left 500 and width 120 give right 620. With chartWidth 600, 640 > 600, so shift =
    // 620 - 600 + 20 = 40, and the legend moves to left 460, which puts its right edge at 580.
    if (right + 20 > chartWidth) {
        shift = right - chartWidth + 20;
        rect.translate(-shift, 0);
        titlePos.rx() -= shift;
    } else {
        shift = 0;
    }
    // Room for the title wherever the legend stands: kept 4 pixels above the bottom edge.
    if (chartHeight > 0) {
        const int over = rect.top() + rect.height() - (chartHeight - 4);
        if (over > 0) {
            // The rectangle moves up by the overflow but never above y 0. Example: chartHeight
            // 400, top 350, height 80 give over = 430 - 396 = 34 and up = min(34, 350) = 34.
            const int up = std::min(over, std::max(0, rect.top()));
            rect.translate(0, -up);
            titlePos.ry() -= up;
        }
    }
    legendRect = rect;
}

void LegendTitle::placeItem(int index, int& x, int& y, int& xColor)
{
    y += m_titleHeight;
    if (bubbleMode) {
        y += itemSymbolSize ? itemSymbolSize(index) : bubbleSymbolSize;
        x -= shift;
        xColor -= shift;
    }
    if (secondItemUnderFirst) {
        // The first item's point is stored again on each index-0 call, so item 1 is compared with
        // the current layout.
        if (index == 0) {
            m_firstItem = QPoint(x, y);
        } else if (index == 1 && y != m_firstItem.y()) {
            // xColor moves by the same amount as x, so the colour box keeps its offset from the
            // text.
            xColor += m_firstItem.x() - x;
            x = m_firstItem.x();
        }
    }
}

void LegendTitle::draw(QPainter& painter, const QFont& legendFont) const
{
    const QFont font = RenderFont(legendFont);
    const QFontMetrics fm(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes a baseline, so adding the ascent puts the top of the text at titlePos.
    painter.drawText(titlePos.x(), titlePos.y() + fm.ascent(), text);
    painter.restore();
}

void LegendTitle::install(ChartModel& chart)
{
    ChartModel* model = &chart;
    // The lambdas capture this and the chart, so this object must stay alive for as long as the
    // chart can call them.
    chart.legend().onGetLegendRect = [this, model](QRect& rect) {
        if (wanted) layoutRect(rect, model->legend().font, model->chartSize.width(), model->chartSize.height());
    };
    chart.legend().onGetLegendPos = [this](int index, int& x, int& y, int& xColor) {
        if (wanted) placeItem(index, x, y, xColor);
    };
    chart.onAfterDraw = [this, model](QPainter& painter) {
        if (wanted && model->legend().visible && !model->legendRect.isEmpty()) draw(painter, model->legend().font);
    };
}

}  // namespace quillon
