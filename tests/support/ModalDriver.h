#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `drive` once the next modal widget is up; `done` tells that it ran.
inline void WhenModal(std::function<void(QWidget*)> drive, bool& done) {
    QTimer::singleShot(0, [drive, &done] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr)
            drive(modal);
        done = modal != nullptr;
    });
}
