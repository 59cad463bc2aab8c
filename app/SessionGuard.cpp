#include "SessionGuard.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>

#include "VelkorController.h"

SessionGuard::SessionGuard(VelkorController& controller) {
    connect(&m_signals, &UnixSignalWatcher::quitRequested, &controller, [&controller] {
        // Cancel any dialog open over the main window so every nested run unwinds; the
        // close saves and ends the run.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (dialog != nullptr && dialog->isVisible())
                dialog->reject();
        }
        controller.Close();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, &controller,
            [&controller](QSessionManager&) { controller.SaveSettings(); });
}
