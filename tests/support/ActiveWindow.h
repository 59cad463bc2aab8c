#pragma once

#include <QApplication>
#include <QWidget>

// Makes `window` the active window at once, or none for nullptr. The offscreen platform has
// no window manager to grant a request, so the tests set it the way Qt does on its own
// behalf. Qt 6.5 deprecated QApplication::setActiveWindow in favour of
// QWidget::activateWindow, which asks the platform instead and cannot clear the active
// window; the call stays here, the one place that silences the warning.
inline void SetActiveWindow(QWidget* window) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}
