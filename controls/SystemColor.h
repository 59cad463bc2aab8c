#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The system colours are the application palette's, taken at the moment they are asked for.
inline QColor SystemColor(QPalette::ColorRole role) {
    return QGuiApplication::palette().color(QPalette::Active, role);
}

// A system colour as a control keeps it: plain red, green and blue, without transparency.
inline QColor KeptSystemColor(QPalette::ColorRole role) {
    const QColor color = SystemColor(role);
    return QColor(color.red(), color.green(), color.blue());
}
