/*
 * Spreads one docked toolbar's actions over extra toolbar rows in the window's top area and
 * regroups them as the window's width changes. An event filter on the window, the first row and
 * every added row triggers arrange: directly on a resize, and queued once per event-loop pass on
 * show or action changes. arrange measures each action's widget, computes row starts with
 * ToolbarRowStarts and applies them through distribute. It then moves buttons on while Qt's own
 * size hint of a row still exceeds the window. distribute creates or deletes extra rows with
 * toolbar breaks, and m_busy keeps the action events raised by its own moves from starting another
 * arrange.
 */
#include "chart/ToolbarRows.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

namespace quillon {

// The split is greedy: a row ends before an item that would overflow it, but never while the row
// is still empty, so an item wider than room gets a row of its own. For example, widths {40, 40,
// 40} with room 90 give 40, then 80, then 120 > 90, so starts are {0, 2}. Zero-width items never
// cause a break.
std::vector<int> ToolbarRowStarts(const std::vector<int>& widths, int room)
{
    std::vector<int> starts{0};
    int used = 0;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        const int w = widths[static_cast<std::size_t>(i)];
        if (used > 0 && used + w > room) {
            starts.push_back(i);
            used = 0;
        }
        used += w;
    }
    return starts;
}

QPoint FloatingToolbarPlace(const QRect& window, const QSize& bar, const QRect& room)
{
    // The window's left edge is clamped so the bar's right edge stays inside room. With
    // room.right() 1919, a bar 300 wide and a window left of 1800, the upper bound is 1620, so x
    // is 1620. The max keeps room.left() when the bar is wider than the room.
    const int x = std::clamp(window.left(), room.left(), std::max(room.left(), room.right() + 1 - bar.width()));
    const QRect candidates[] = {
        {QPoint(x, window.top() - bar.height()), bar},
        {QPoint(x, window.bottom() + 1), bar},
        {QPoint(window.right() + 1, window.top()), bar},
        {QPoint(window.left() - bar.width(), window.top()), bar},
    };
    // The first candidate lying wholly inside room wins, in the order above, below, right, left.
    for (const QRect& place : candidates)
        if (room.contains(place)) return place.topLeft();
    // As a fallback, the bar sits at the foot of room, but never above its top when the bar is
    // taller than room.
    return QPoint(x, std::max(room.top(), room.bottom() + 1 - bar.height()));
}

// Having the first toolbar as parent makes this object go away with that toolbar. The window's
// filter sees resizes and shows, the first row's filter sees action and enabled changes.
ToolbarRows::ToolbarRows(QMainWindow* window, QToolBar* first) : QObject(first), m_window(window), m_first(first)
{
    m_window->installEventFilter(this);
    m_first->installEventFilter(this);
}

std::vector<QToolBar*> ToolbarRows::rows() const
{
    std::vector<QToolBar*> rows{m_first};
    rows.insert(rows.end(), m_more.begin(), m_more.end());
    return rows;
}

bool ToolbarRows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize) arrange();
    // Shown at the size it already had, or a button shown, hidden or
    // widened (a box that appears for some choices): once the layout settled.
    const bool rowChanged =
        watched != m_window && (event->type() == QEvent::ActionChanged || event->type() == QEvent::ActionAdded ||
                                event->type() == QEvent::ActionRemoved);
    // m_queued folds any number of these events into one queued arrange. Action events raised
    // while distribute runs (m_busy) are skipped, since they come from its own moves.
    if ((watched == m_window && event->type() == QEvent::Show) || (rowChanged && !m_busy)) {
        if (!m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_queued = false;
                    arrange();
                },
                Qt::QueuedConnection);
        }
    }
    // Extra rows copy the first row's enabled state; new rows copy it when created in distribute.
    if (watched == m_first && event->type() == QEvent::EnabledChange)
        for (QToolBar* row : m_more) row->setEnabled(m_first->isEnabled());
    return QObject::eventFilter(watched, event);
}

void ToolbarRows::merge()
{
    // A single start of 0 means one row: every action returns to the first row, and the extra rows
    // are removed.
    distribute({0});
}

void ToolbarRows::arrange()
{
    // Nothing is measured while distributing, while the first row floats as its own window, or
    // while the window is hidden.
    if (m_busy || m_first->isWindow() || !m_window->isVisible()) return;
    // The width each button takes, with the spacing after it; a hidden one none.
    const int spacing = m_first->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, m_first);
    std::vector<int> widths;
    for (QToolBar* row : rows())
        for (QAction* a : row->actions()) {
            QWidget* w = row->widgetForAction(a);
            // Each entry lines up with one action in rows() order, which is the order distribute
            // walks, so indices match starts.
            widths.push_back(a->isVisible() && w ? w->sizeHint().width() + spacing : 0);
        }
    // What a row takes besides its buttons: its handle, margins and frame,
    // and room for rounding.
    const QMargins margins = m_first->contentsMargins();
    const int handle = m_first->isMovable() ? m_first->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent) : 0;
    const int frame = 2 * m_first->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, m_first);
    const int room = m_window->width() - margins.left() - margins.right() - handle - frame -
                     2 * m_first->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, m_first) - 8;
    std::vector<int> starts = ToolbarRowStarts(widths, room);
    distribute(starts);
    // Qt's own measure of each row has the last word: a row still wider than
    // the window hands its last button on to the next row.
    const int count = static_cast<int>(widths.size());
    // The turn limit of four times the button count guarantees the loop ends even if size hints
    // never settle.
    for (int turn = 0; turn < 4 * count; ++turn) {
        const std::vector<QToolBar*> now = rows();
        bool moved = false;
        // Only one button moves per turn; the rows are then redistributed and measured again.
        for (std::size_t r = 0; r < now.size() && r < starts.size() && !moved; ++r) {
            const int end = r + 1 < starts.size() ? starts[r + 1] : count;
            // A row with a single button stays as it is even when too wide, because moving that
            // button would leave an empty row.
            if (end - starts[r] < 2 || now[r]->sizeHint().width() <= m_window->width()) continue;
            // Lowering the next row's start hands row r's last button on. On the last row, a new
            // start at end - 1 opens a new row instead. For example, 8 buttons with starts {0, 5}
            // and row 0 too wide become {0, 4}.
            if (r + 1 < starts.size())
                --starts[r + 1];
            else
                starts.push_back(end - 1);
            moved = true;
        }
        if (!moved) break;
        distribute(starts);
    }
}

void ToolbarRows::distribute(const std::vector<int>& starts)
{
    // Every action is collected in current row order, together with the row that holds it now.
    std::vector<QAction*> all;
    std::vector<QToolBar*> now;
    for (QToolBar* row : rows())
        for (QAction* a : row->actions()) {
            all.push_back(a);
            now.push_back(row);
        }
    // The row each button goes to.
    const int rowCount = static_cast<int>(starts.size());
    std::vector<int> target(all.size(), 0);
    // Later starts overwrite earlier ones, so item i ends up in the last row whose start is at or
    // below i. This relies on starts being ascending.
    for (int r = 0; r < rowCount; ++r)
        for (std::size_t i = static_cast<std::size_t>(starts[static_cast<std::size_t>(r)]); i < all.size(); ++i)
            target[i] = r;
    // When the row count and every action's row already match, the method returns without touching
    // any widget and so raises no events.
    bool same = rowCount == static_cast<int>(rows().size());
    for (std::size_t i = 0; same && i < all.size(); ++i) same = now[i] == rows()[static_cast<std::size_t>(target[i])];
    if (same) return;

    // The m_busy flag makes arrange return and the event filter ignore the action events that the
    // moves below raise.
    m_busy = true;
    // Added rows are fixed in the top area, cannot move or float, and are named after the first
    // row with "Row2", "Row3" and so on appended.
    while (static_cast<int>(m_more.size()) + 1 < rowCount) {
        auto* row = new QToolBar(m_first->windowTitle(), m_window);
        row->setObjectName(m_first->objectName() + QStringLiteral("Row%1").arg(m_more.size() + 2));
        row->setToolButtonStyle(m_first->toolButtonStyle());
        row->setIconSize(m_first->iconSize());
        row->setMovable(false);
        row->setFloatable(false);
        row->setAllowedAreas(Qt::TopToolBarArea);
        row->setEnabled(m_first->isEnabled());
        row->installEventFilter(this);
        // A break before each new row puts it on its own line below the previous one.
        m_window->addToolBarBreak(Qt::TopToolBarArea);
        m_window->addToolBar(Qt::TopToolBarArea, row);
        m_more.push_back(row);
    }
    // Off every row beyond the first, then each where it goes, in order.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (now[i] != m_first) now[i]->removeAction(all[i]);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (target[i] != 0) m_first->removeAction(all[i]);
    // Those that stay on the first row lead it; the rest follow in order.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (now[i] != m_first || target[i] != 0) rows()[static_cast<std::size_t>(target[i])]->addAction(all[i]);
    // Surplus rows go from the end together with their breaks; deleteLater leaves the actual
    // deletion to the event loop.
    while (static_cast<int>(m_more.size()) + 1 > rowCount) {
        QToolBar* row = m_more.back();
        m_more.pop_back();
        m_window->removeToolBarBreak(row);
        m_window->removeToolBar(row);
        row->deleteLater();
    }
    m_busy = false;
}

}  // namespace quillon
