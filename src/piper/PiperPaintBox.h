#pragma once
// The drawing surface of the Piper window and the area that fits it to the
// printer page's shape.

#include <QWidget>
#include <functional>

namespace quillon {

class TPiperPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPiperPaintBox(QWidget* parent = nullptr);
    std::function<void(QPainter&)> OnPaint;
    std::function<void(QPoint)> OnMouseDown;
    std::function<void(QPoint)> OnMouseMove;
    std::function<void()> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Calls OnResize whenever its size changes.
class TPiperPlotArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace quillon
