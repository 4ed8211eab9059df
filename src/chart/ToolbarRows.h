#pragma once
// A docked toolbar that never hides its commands behind an extension button:
// when the window is narrower than the toolbar, the buttons that do not fit
// go on to a second (third ...) row below it, and come back as the window
// widens. The first row stays the toolbar the window knows; the others
// follow its enabled state.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <vector>

class QMainWindow;
class QToolBar;

namespace quillon {

// Where each row starts, for items of these widths in order and rows of
// `room` pixels: as many items per row as fit, at least one. The first row
// starts at 0; no items, one row.
std::vector<int> ToolbarRowStarts(const std::vector<int>& widths, int room);

// Where a floating toolbar of frame size `bar` goes beside a window of frame
// `window` on a screen with free area `room`: just above the window, else just
// below it, else at its right or left side; at the foot of the screen when
// none of these has room. Its top-left corner.
QPoint FloatingToolbarPlace(const QRect& window, const QSize& bar, const QRect& room);

class ToolbarRows : public QObject {
    Q_OBJECT
public:
    ToolbarRows(QMainWindow* window, QToolBar* first);

    // Lays the buttons out in rows as wide as the window.
    void arrange();
    // Every button back on the first row (before it floats).
    void merge();
    // The rows in use, the first one first.
    std::vector<QToolBar*> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void distribute(const std::vector<int>& starts);
    QMainWindow* m_window;
    QToolBar* m_first;
    std::vector<QToolBar*> m_more;
    bool m_busy = false;
    bool m_queued = false;
};

}  // namespace quillon
