/*
 * Outlines a widget with a one-pixel pen, alternating one pixel drawn and one left out.
 */
#include "FocusFrame.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

void DrawFocusFrame(QWidget& widget) {
    QPainter painter(&widget);
    QPen pen(widget.palette().color(QPalette::WindowText), 1, Qt::CustomDashLine);
    pen.setDashPattern({1.0, 1.0});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel past its rectangle's size, so a 100 by 30 widget needs
    // 99 by 29.
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
}
