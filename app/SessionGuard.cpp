#include "SessionGuard.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>

#include "CVelkorDlg.h"

SessionGuard::SessionGuard(CVelkorDlg& dlg) {
    connect(&m_signals, &UnixSignalWatcher::quitRequested, &dlg, [&dlg] {
        dlg.SaveSettings();
        // Cancel any dialog open over the main window so every nested run unwinds, then end
        // the main window's run.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (dialog != nullptr && dialog != &dlg && dialog->isVisible())
                dialog->reject();
        }
        dlg.done(QDialog::Rejected);
    });
    connect(qApp, &QGuiApplication::commitDataRequest, &dlg,
            [&dlg](QSessionManager&) { dlg.SaveSettings(); });
}
