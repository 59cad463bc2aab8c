#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Takes a modal widget down even when it refuses a close, so no exec() is left waiting.
inline void DismissModal(QWidget* modal) {
    QPointer<QWidget> guard = modal;
    guard->close();
    if (guard == nullptr || !guard->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
        dialog->reject();
    else
        guard->hide();
}

// Runs `drive` on the next modal widget once it is up and sets `done`; then takes that
// widget down if the driver left it open, so a failed check never leaves exec() waiting.
// Nested dialogs are driven by arming another one inside `drive` before the click that
// opens them.
inline void OnNextModal(std::function<void(QWidget*)> drive, bool& done) {
    QTimer::singleShot(0, [drive = std::move(drive), &done] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        drive(modal);
        done = true;
        if (modal != nullptr && modal->isVisible())
            DismissModal(modal);
    });
}

// Takes down every modal widget a test left open, innermost first.
inline void CloseModals() {
    while (QWidget* modal = QApplication::activeModalWidget()) {
        DismissModal(modal);
        if (QApplication::activeModalWidget() == modal)
            break;  // nothing more to do about it; never spin here
    }
}
