#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `drive` on the next modal dialog once it is up, then closes that dialog if the
// driver left it open, so a failed check never leaves exec() waiting. Nested dialogs are
// driven by arming another one inside `drive` before the click that opens them.
inline void OnNextModal(std::function<void(QWidget*)> drive, bool& done) {
    QTimer::singleShot(0, [drive, &done] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        drive(modal);
        done = true;
        if (modal != nullptr && modal->isVisible())
            modal->close();
    });
}
