#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include "AutostartEntry.h"
#include "CVelkorDlg.h"
#include "FakeServices.h"
#include "MenuResource.h"
#include "Settings.h"
#include "VelkorController.h"

// The window menu's "Start at &Login" against the real autostart file under the test's
// private $XDG_CONFIG_HOME.
class StartAtLoginTest : public QObject {
    Q_OBJECT

private slots:
    void checkMarkFollowsTheFile();
    void aFailedWriteLeavesAWarningAndTheOldState();
};

namespace {

QAction* LoginItem(CVelkorDlg& dlg) {
    for (QAction* action : dlg.WindowMenu().actions()) {
        if (action->data().toUInt() == kCmdStartAtLogin)
            return action;
    }
    return nullptr;
}

// Opens and closes the menu, as a user looking at it would.
bool CheckedWhenOpened(CVelkorDlg& dlg) {
    dlg.WindowMenu().popup(QPoint(10, 10));
    const bool checked = LoginItem(dlg)->isChecked();
    dlg.WindowMenu().close();
    return checked;
}

void WriteByHand(const QByteArray& text) {
    QFile file(AutostartEntry::FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

void StartAtLoginTest::checkMarkFollowsTheFile() {
    QFile::remove(AutostartEntry::FilePath());
    QFile::remove(QString::fromStdString(SettingsFilePath().string()));
    FakeServices services;
    VelkorController ctl(services.clock, services.wake, services.shell, services.sound,
                         services.autostart);
    CVelkorDlg dlg(ctl, services.area, services.opener, services.chooser);
    QAction* item = LoginItem(dlg);
    QVERIFY(item != nullptr);
    QVERIFY(item->isCheckable());
    QVERIFY(!CheckedWhenOpened(dlg));

    item->trigger();
    QVERIFY(QFile::exists(AutostartEntry::FilePath()));
    QVERIFY(item->isChecked());
    QFile written(AutostartEntry::FilePath());
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Run from the build tree: the entry names this very program.
    QVERIFY(written.readAll().contains(
        "\nExec=" + QFile::encodeName(QCoreApplication::applicationFilePath()) + '\n'));

    QVERIFY(QFile::remove(AutostartEntry::FilePath()));  // by hand, while running
    QVERIFY(!CheckedWhenOpened(dlg));
    WriteByHand("[Desktop Entry]\nType=Application\nName=Mine\nExec=velkor\n");
    QVERIFY(CheckedWhenOpened(dlg));

    item->trigger();
    QVERIFY(!QFile::exists(AutostartEntry::FilePath()));
    QVERIFY(!item->isChecked());

    // Turned off by the desktop's session settings: no check mark, and ticking turns it on.
    WriteByHand("[Desktop Entry]\nType=Application\nName=Mine\nExec=velkor\nHidden=true\n");
    QVERIFY(!CheckedWhenOpened(dlg));
    item->trigger();
    QVERIFY(item->isChecked());
    QVERIFY(AutostartEntry().IsEnabled());
    item->trigger();
    QVERIFY(!QFile::exists(AutostartEntry::FilePath()));
    // The state is the entry alone: the settings file is neither written nor given a key.
    QVERIFY(!QFile::exists(QString::fromStdString(SettingsFilePath().string())));
}

void StartAtLoginTest::aFailedWriteLeavesAWarningAndTheOldState() {
    const QString folder = QFileInfo(AutostartEntry::FilePath()).path();
    QDir(folder).removeRecursively();
    QFile blocker(folder);  // a file where the folder should be
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FakeServices services;
    VelkorController ctl(services.clock, services.wake, services.shell, services.sound,
                         services.autostart);
    CVelkorDlg dlg(ctl, services.area, services.opener, services.chooser);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^velkor: cannot change start at login"));
    LoginItem(dlg)->trigger();
    QVERIFY(!LoginItem(dlg)->isChecked());
    QVERIFY(QFileInfo(folder).isFile());
    QVERIFY(blocker.remove());
}

QTEST_MAIN(StartAtLoginTest)
#include "StartAtLoginTest.moc"
