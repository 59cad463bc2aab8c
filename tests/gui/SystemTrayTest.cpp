/*
 * Drives a tray icon object against a fake notification area and checks what reaches the area,
 * which commands run and which menu opens. The tests act on a CSystemTray either by direct calls
 * such as OnTrayIconMessage() or by clicks made on the fake. RecordCommands() looks the menu up
 * once, at the moment it is called, so the tests call it after Create(). The fake is shared and is
 * reset before each test and data row.
 */
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <functional>

#include "CSystemTray.h"
#include "FakeNotificationArea.h"
#include "MenuResource.h"
#include "PopupMenu.h"
#include "ResourceMap.h"

namespace {

// The icon number is also the number of the menu resource: Create() with this one gives the tray a
// menu, while the rows that use 5 have none.
constexpr unsigned kIconId = kTrayMenuId;

using Step = std::function<void(CSystemTray&, FakeNotificationArea&)>;
using MouseEvent = CSystemTray::MouseEvent;

// Null when no popup is open, and also when the open popup is not a QMenu.
QMenu* OpenPopup() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Records the command of every item of the tray's menu that runs.
void RecordCommands(CSystemTray& tray, QList<unsigned>& commands) {
    if (QMenu* menu = tray.TrayMenu()) {
        // The menu is also the context object, so the connection ends with it. The list is held by
        // reference, so no item may run once the list is gone.
        QObject::connect(menu, &QMenu::triggered, menu,
                         [&commands](QAction* action) { commands << MenuCommand(action); });
    }
}

}  // namespace

class SystemTrayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void followsTheStateTable_data();
    void followsTheStateTable();
    void answersMouseEvents_data();
    void answersMouseEvents();
    void rightButtonOpensTheMenuWithABoldFirstItem();
    void desktopActivationsRunTheMenu();
    void hideAndShowTalkToTheAreaOnlyOnChange();
    void setIconWhileHiddenIsRefusedButShownNext();
    void nothingActsAfterRemoveIcon();
    void tooltipIsCutAtSixtyThreeBytes_data();
    void tooltipIsCutAtSixtyThreeBytes();

private:
    // Each tray is a local of a test function, so it is gone before init() assigns a new fake over
    // this one.
    FakeNotificationArea m_area;
};

void SystemTrayTest::init() {
    // Clears the counters and the switches that a row may have set, such as refuseAdd, so that the
    // counts in each test start afresh.
    m_area = FakeNotificationArea();
}

void SystemTrayTest::cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

void SystemTrayTest::followsTheStateTable_data() {
    QTest::addColumn<Step>("steps");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("iconIn");
    const auto create = [](CSystemTray& tray, FakeNotificationArea&) {
        // The result is dropped because the rows with a missing or refusing area use this too;
        // followsTheStateTable() judges the outcome by the three flags.
        tray.Create("Program Velkor", LoadVelkorIcon(128), kIconId);
    };
    QTest::newRow("constructed") << Step([](CSystemTray&, FakeNotificationArea&) {}) << false
                                 << false << false;
    QTest::newRow("created") << Step(create) << true << false << true;
    QTest::newRow("no notification area") << Step([&](CSystemTray& t, FakeNotificationArea& a) {
        // Set before the icon is created, since creation is the step that has to fail.
        a.available = false;
        create(t, a);
    }) << false << false << false;
    QTest::newRow("the area refuses the icon")
        << Step([&](CSystemTray& t, FakeNotificationArea& a) {
               a.refuseAdd = true;
               create(t, a);
           })
        << false << false << false;
    // A hidden icon still counts as active: it has left the area, but ShowIcon() can bring it
    // back, as the next row shows.
    QTest::newRow("hidden") << Step([&](CSystemTray& t, FakeNotificationArea& a) {
        create(t, a);
        t.HideIcon();
    }) << true << true << false;
    QTest::newRow("hidden and shown") << Step([&](CSystemTray& t, FakeNotificationArea& a) {
        create(t, a);
        t.HideIcon();
        t.ShowIcon();
    }) << true << false << true;
    QTest::newRow("removed while shown") << Step([&](CSystemTray& t, FakeNotificationArea& a) {
        create(t, a);
        t.RemoveIcon();
    }) << false << false << false;
    // Removal ends the active state but leaves the hidden flag set, and the later ShowIcon()
    // neither clears the flag nor adds the icon.
    QTest::newRow("removed while hidden, then shown")
        << Step([&](CSystemTray& t, FakeNotificationArea& a) {
               create(t, a);
               t.HideIcon();
               t.RemoveIcon();
               t.ShowIcon();
           })
        << false << true << false;
}

void SystemTrayTest::followsTheStateTable() {
    QFETCH(Step, steps);
    CSystemTray tray(m_area);
    steps(tray, m_area);
    QTEST(tray.IsActive(), "active");
    QTEST(tray.IsHidden(), "hidden");
    QTEST(m_area.iconIn, "iconIn");
}

void SystemTrayTest::answersMouseEvents_data() {
    QTest::addColumn<unsigned>("iconId");  // given to Create
    QTest::addColumn<unsigned>("reportedId");
    QTest::addColumn<MouseEvent>("event");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QList<unsigned>>("commands");
    using C = QList<unsigned>;
    QTest::newRow("left press") << kIconId << kIconId << MouseEvent::LeftPress << true
                                << C{kCmdTrayShow};
    // The same press runs a command in the row above; here the reported number differs from the
    // one given to Create(), so it is not handled.
    QTest::newRow("another icon number")
        << kIconId << kIconId + 1 << MouseEvent::LeftPress << false << C{};
    // This row and the next two report true without running a command, so a handled message does
    // not mean that something was done.
    QTest::newRow("double click") << kIconId << kIconId << MouseEvent::DoubleClick << true << C{};
    QTest::newRow("middle press") << kIconId << kIconId << MouseEvent::MiddlePress << true << C{};
    QTest::newRow("other") << kIconId << kIconId << MouseEvent::Other << true << C{};
    // The u suffix is needed: Qt Test checks each value against the type of its column, and a
    // plain 5 would be an int.
    QTest::newRow("no menu of that number, left press")
        << 5u << 5u << MouseEvent::LeftPress << false << C{};
    QTest::newRow("no menu of that number, right release")
        << 5u << 5u << MouseEvent::RightRelease << false << C{};
}

void SystemTrayTest::answersMouseEvents() {
    QFETCH(unsigned, iconId);
    QFETCH(unsigned, reportedId);
    QFETCH(MouseEvent, event);
    CSystemTray tray(m_area);
    QVERIFY(tray.Create("Program Velkor", LoadVelkorIcon(128), iconId));
    QList<unsigned> commands;
    RecordCommands(tray, commands);
    QTEST(tray.OnTrayIconMessage(reportedId, event), "handled");
    QTEST(commands, "commands");
    // None of the rows may open a menu; a right release on an icon that has one is tested
    // separately.
    QVERIFY(OpenPopup() == nullptr);
}

void SystemTrayTest::rightButtonOpensTheMenuWithABoldFirstItem() {
    CSystemTray tray(m_area);
    QVERIFY(tray.Create("Program Velkor", LoadVelkorIcon(128), kIconId));
    QList<unsigned> commands;
    RecordCommands(tray, commands);

    QVERIFY(tray.OnTrayIconMessage(kIconId, MouseEvent::RightRelease));
    QMenu* menu = OpenPopup();
    QVERIFY(menu != nullptr);
    QCOMPARE(m_area.menu, menu);  // hosts that draw the menu themselves get the same one
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, (QStringList{"&Show Program Velkor", "&Info about...", "-", "&Exit"}));
    // The default action is the one a menu draws in bold.
    QCOMPARE(menu->defaultAction(), menu->actions().front());

    // A tray host that opened the menu itself reports the right button afterwards: the open
    // menu stays where it is.
    menu->move(menu->pos() + QPoint(40, 30));
    // The menu was just moved away from where it opened, so opening it a second time would show up
    // as a changed position.
    const QPoint at = menu->pos();
    QVERIFY(tray.OnTrayIconMessage(kIconId, MouseEvent::RightRelease));
    QCOMPARE(OpenPopup(), menu);
    QCOMPARE(menu->pos(), at);

    menu->close();  // closed without a choice: no command
    QVERIFY(commands.isEmpty());
    QVERIFY(tray.OnTrayIconMessage(kIconId, MouseEvent::RightRelease));
    QVERIFY(OpenPopup() != nullptr);
    // Index 3 is the exit item, because the separator counts as an action and takes index 2.
    OpenPopup()->actions().at(3)->trigger();
    QCOMPARE(commands, QList<unsigned>{kCmdTrayExit});
}

// Goes in through the area's click instead of OnTrayIconMessage(), so it also covers the mapping
// of Qt's activation reasons: Trigger runs the show command like a left press, and Context opens
// the menu like a right release.
void SystemTrayTest::desktopActivationsRunTheMenu() {
    CSystemTray tray(m_area);
    QVERIFY(tray.Create("Program Velkor", LoadVelkorIcon(128), kIconId));
    QList<unsigned> commands;
    RecordCommands(tray, commands);
    m_area.Click(QSystemTrayIcon::DoubleClick);
    m_area.Click(QSystemTrayIcon::MiddleClick);
    QVERIFY(commands.isEmpty());
    QVERIFY(OpenPopup() == nullptr);
    m_area.Click(QSystemTrayIcon::Trigger);
    QCOMPARE(commands, QList<unsigned>{kCmdTrayShow});
    // Comes last because it leaves a menu open.
    m_area.Click(QSystemTrayIcon::Context);
    QVERIFY(OpenPopup() != nullptr);
}

// Repeated calls must not be passed on: Create() brings adds to 1, two hides bring deletes to 1,
// and two shows bring adds to 2.
void SystemTrayTest::hideAndShowTalkToTheAreaOnlyOnChange() {
    CSystemTray tray(m_area);
    tray.Create("Program Velkor", LoadVelkorIcon(128), kIconId);
    QCOMPARE(m_area.adds, 1);
    tray.ShowIcon();  // not hidden: adds nothing
    QCOMPARE(m_area.adds, 1);
    tray.HideIcon();
    tray.HideIcon();
    QCOMPARE(m_area.deletes, 1);
    tray.ShowIcon();
    tray.ShowIcon();
    QCOMPARE(m_area.adds, 2);
    // The tooltip still has to be right after the icon was taken out and added again.
    QCOMPARE(m_area.tip, QStringLiteral("Program Velkor"));
}

// While hidden, SetIcon() returns false but still keeps the new icon, which the next ShowIcon()
// hands to the area.
void SystemTrayTest::setIconWhileHiddenIsRefusedButShownNext() {
    const QIcon first = LoadVelkorIcon(128);
    const QIcon second = LoadVelkorIcon(224);
    CSystemTray tray(m_area);
    tray.Create("Program Velkor", first, kIconId);
    // Copies of a QIcon share one cache key, so the key tells which icon the area received without
    // comparing pixels.
    QCOMPARE(m_area.shown.cacheKey(), first.cacheKey());
    tray.HideIcon();
    QVERIFY(!tray.SetIcon(second));
    QVERIFY(!m_area.iconIn);
    tray.ShowIcon();
    QCOMPARE(m_area.shown.cacheKey(), second.cacheKey());
    QVERIFY(tray.SetIcon(first));
    QCOMPARE(m_area.shown.cacheKey(), first.cacheKey());
    // The tray loads this icon itself, so only its presence is checked and not its cache key.
    QVERIFY(tray.SetIcon(224u));  // by resource number
    QVERIFY(!m_area.shown.isNull());
}

// Create() and the first RemoveIcon() account for one add and one delete. The calls after that
// must leave both counts alone, and those with a result must return false.
void SystemTrayTest::nothingActsAfterRemoveIcon() {
    CSystemTray tray(m_area);
    tray.Create("Program Velkor", LoadVelkorIcon(128), kIconId);
    QList<unsigned> commands;
    // Connected before the removal, so a command that ran afterwards would be seen.
    RecordCommands(tray, commands);
    tray.RemoveIcon();
    QCOMPARE(m_area.deletes, 1);
    tray.RemoveIcon();
    tray.HideIcon();
    tray.ShowIcon();
    QCOMPARE(m_area.deletes, 1);
    QCOMPARE(m_area.adds, 1);
    QVERIFY(!tray.SetIcon(LoadVelkorIcon(224)));
    QVERIFY(!tray.OnTrayIconMessage(kIconId, MouseEvent::LeftPress));
    QVERIFY(!tray.OnTrayIconMessage(kIconId, MouseEvent::RightRelease));
    QVERIFY(commands.isEmpty());
    QVERIFY(OpenPopup() == nullptr);
}

void SystemTrayTest::tooltipIsCutAtSixtyThreeBytes_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("expected");
    // 62 one-byte letters leave room for exactly one more byte under the limit of 63.
    const QString sixtyTwo(62, u'x');
    QTest::newRow("short") << "Program Velkor"
                           << "Program Velkor";
    QTest::newRow("63 bytes") << sixtyTwo + u'y' << sixtyTwo + u'y';
    QTest::newRow("64 bytes") << sixtyTwo + "yz" << sixtyTwo + u'y';
    // The last letter would take bytes 63 and 64. Half a letter is not kept, so the cut falls back
    // to 62 bytes.
    QTest::newRow("a two-byte letter across the limit")
        << sixtyTwo + QString::fromUtf8("\xc3\xa9") << sixtyTwo;
    // 60 + 4 = 64 bytes: three of the four would fit, but the letter is dropped whole and 60
    // remain. Counted in QString units the text is only 62 long, so the limit has to be measured
    // in UTF-8.
    QTest::newRow("a four-byte letter across the limit")
        << QString(60, u'x') + QString::fromUtf8("\xf0\x9f\x94\x94") << QString(60, u'x');
}

void SystemTrayTest::tooltipIsCutAtSixtyThreeBytes() {
    QFETCH(QString, tip);
    CSystemTray tray(m_area);
    tray.Create(tip, LoadVelkorIcon(128), kIconId);
    QTEST(m_area.tip, "expected");
    // The tray itself must also report the shortened text, not the one passed to Create().
    QTEST(tray.GetTip(), "expected");
}

QTEST_MAIN(SystemTrayTest)
#include "SystemTrayTest.moc"
