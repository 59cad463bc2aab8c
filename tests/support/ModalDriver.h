#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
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

// Takes down a modal widget that stays up longer than `limitMs`: one that no driver was armed
// for (the code under test opened it unasked) would otherwise keep its exec() waiting until
// the test runner's timeout. Left() names what it took down, for the test to fail on.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int limitMs = 2000) {
        m_timer.setInterval(limitMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Seen at two ticks in a row: up for at least the limit.
            if (modal != nullptr && modal == m_seen) {
                m_left += QString::fromLatin1(modal->metaObject()->className()) + u' ' +
                          modal->windowTitle() + u';';
                DismissModal(modal);
                modal = nullptr;
            }
            m_seen = modal;
        });
        m_timer.start();
    }
    const QString& Left() const { return m_left; }

private:
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QString m_left;
};
