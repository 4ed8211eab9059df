/*
 * Passes the paint box's paint and mouse events, and the plot area's resize events, to whatever
 * std::function handlers the owner assigned. An unset handler means the event does nothing here.
 * The mouse handlers do not call the QWidget base handlers.
 */
#include "piper/PiperPaintBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillon {

TPiperPaintBox::TPiperPaintBox(QWidget* parent) : QWidget(parent)
{
    // The widget is filled with white before each paint, so the OnPaint handler only has to draw
    // the scene.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Without mouse tracking, Qt sends move events only while a button is held, so OnMouseMove
    // fires only during a drag.
    setMouseTracking(false);
}

void TPiperPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (OnPaint) OnPaint(painter);
}

void TPiperPaintBox::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown) OnMouseDown(event->position().toPoint());
}

void TPiperPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove) OnMouseMove(event->position().toPoint());
}

void TPiperPaintBox::mouseReleaseEvent(QMouseEvent*)
{
    if (OnMouseUp) OnMouseUp();
}

void TPiperPlotArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize) OnResize();
}

}  // namespace quillon
