#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "CSystemTray.h"
#include "FakeNotificationArea.h"
#include "MenuResource.h"
#include "ResourceMap.h"

namespace {

constexpr unsigned kCallback = 1124;
constexpr unsigned kIconId = kTrayMenuId;

using Step = std::function<void(CSystemTray&, FakeNotificationArea&)>;

QMenu* OpenPopup() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

}  // namespace

class SystemTrayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void followsTheStateTable_data();
    void followsTheStateTable();
    void answersMouseMessages_data();
    void answersMouseMessages();
    void rightButtonOpensTheMenuWithABoldFirstItem();
    void mouseActionsReachTheOwnerOrTheTray();
    void hideAndShowTalkToTheAreaOnlyOnChange();
    void setIconWhileHiddenIsRefusedButShownNext();
    void nothingActsAfterRemoveIcon();
    void tooltipIsCutAtSixtyThreeBytes_data();
    void tooltipIsCutAtSixtyThreeBytes();

private:
    FakeNotificationArea* m_area = nullptr;
};

void SystemTrayTest::init() {
    m_area = new FakeNotificationArea;
    CSystemTray::SetTestNotificationArea(m_area);
}

void SystemTrayTest::cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    CSystemTray::SetTestNotificationArea(nullptr);
    delete m_area;
    m_area = nullptr;
}

void SystemTrayTest::followsTheStateTable_data() {
    QTest::addColumn<Step>("steps");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("iconIn");
    const auto create = [](CSystemTray& tray, FakeNotificationArea&) {
        tray.Create(nullptr, kCallback, "Program Velkor", LoadVelkorIcon(128), kIconId);
    };
    QTest::newRow("constructed") << Step([](CSystemTray&, FakeNotificationArea&) {}) << false
                                 << false << false;
    QTest::newRow("created") << Step(create) << true << false << true;
    QTest::newRow("no notification area") << Step([&](CSystemTray& t, FakeNotificationArea& a) {
        a.available = false;
        create(t, a);
    }) << false << false << false;
    QTest::newRow("the area refuses the icon")
        << Step([&](CSystemTray& t, FakeNotificationArea& a) {
               a.refuseAdd = true;
               create(t, a);
           })
        << false << false << false;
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
    CSystemTray tray;
    steps(tray, *m_area);
    QTEST(tray.IsActive(), "active");
    QTEST(tray.IsHidden(), "hidden");
    QTEST(m_area->iconIn, "iconIn");
}

void SystemTrayTest::answersMouseMessages_data() {
    QTest::addColumn<unsigned>("iconId");  // given to Create
    QTest::addColumn<qintptr>("wParam");
    QTest::addColumn<qintptr>("lParam");
    QTest::addColumn<qintptr>("result");
    QTest::addColumn<QList<unsigned>>("commands");
    using C = QList<unsigned>;
    QTest::newRow("left press") << kIconId << qintptr(kIconId) << qintptr(513) << qintptr(1)
                                << C{kCmdTrayShow};
    QTest::newRow("left press, high word set")
        << kIconId << qintptr(kIconId) << qintptr(0x30000 | 513) << qintptr(1) << C{kCmdTrayShow};
    QTest::newRow("another icon number")
        << kIconId << qintptr(kIconId + 1) << qintptr(513) << qintptr(0) << C{};
    QTest::newRow("left release") << kIconId << qintptr(kIconId) << qintptr(514) << qintptr(1)
                                  << C{};
    QTest::newRow("double click") << kIconId << qintptr(kIconId) << qintptr(515) << qintptr(1)
                                  << C{};
    QTest::newRow("right press") << kIconId << qintptr(kIconId) << qintptr(516) << qintptr(1)
                                 << C{};
    QTest::newRow("mouse move") << kIconId << qintptr(kIconId) << qintptr(512) << qintptr(1) << C{};
    QTest::newRow("no menu of that number, left press")
        << 5u << qintptr(5) << qintptr(513) << qintptr(0) << C{};
    QTest::newRow("no menu of that number, right release")
        << 5u << qintptr(5) << qintptr(517) << qintptr(0) << C{};
}

void SystemTrayTest::answersMouseMessages() {
    QFETCH(unsigned, iconId);
    QFETCH(qintptr, wParam);
    QFETCH(qintptr, lParam);
    CSystemTray tray;
    QVERIFY(tray.Create(nullptr, kCallback, "Program Velkor", LoadVelkorIcon(128), iconId));
    QList<unsigned> commands;
    connect(&tray, &CSystemTray::Command, this, [&](unsigned c) { commands << c; });
    QTEST(tray.OnTrayIconMessage(quintptr(wParam), lParam), "result");
    QTEST(commands, "commands");
    QVERIFY(OpenPopup() == nullptr);
}

void SystemTrayTest::rightButtonOpensTheMenuWithABoldFirstItem() {
    CSystemTray tray;
    QVERIFY(tray.Create(nullptr, kCallback, "Program Velkor", LoadVelkorIcon(128), kIconId));
    QList<unsigned> commands;
    connect(&tray, &CSystemTray::Command, this, [&](unsigned c) { commands << c; });

    QCOMPARE(tray.OnTrayIconMessage(kIconId, 517), qintptr(1));
    QMenu* menu = OpenPopup();
    QVERIFY(menu != nullptr);
    QCOMPARE(m_area->menu, menu);  // hosts that draw the menu themselves get the same one
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, (QStringList{"&Show Program Velkor", "&Info about...", "-", "&Exit"}));
    QCOMPARE(menu->defaultAction(), menu->actions().front());

    // A tray host that opened the menu itself reports the right button afterwards: the open
    // menu stays where it is.
    menu->move(menu->pos() + QPoint(40, 30));
    const QPoint at = menu->pos();
    QCOMPARE(tray.OnTrayIconMessage(kIconId, 517), qintptr(1));
    QCOMPARE(OpenPopup(), menu);
    QCOMPARE(menu->pos(), at);

    menu->close();  // closed without a choice: no command
    QVERIFY(commands.isEmpty());
    QCOMPARE(tray.OnTrayIconMessage(kIconId, 517), qintptr(1));
    QVERIFY(OpenPopup() != nullptr);
    OpenPopup()->actions().at(3)->trigger();
    QCOMPARE(commands, QList<unsigned>{kCmdTrayExit});
}

void SystemTrayTest::mouseActionsReachTheOwnerOrTheTray() {
    {
        QWidget owner;
        CSystemTray tray;
        QVERIFY(tray.Create(&owner, kCallback, "Program Velkor", LoadVelkorIcon(128), kIconId));
        QSignalSpy callbacks(&tray, &CSystemTray::CallbackMessage);
        QSignalSpy commands(&tray, &CSystemTray::Command);
        m_area->Click(QSystemTrayIcon::Trigger);
        m_area->Click(QSystemTrayIcon::DoubleClick);
        QCOMPARE(callbacks.count(), 2);
        QCOMPARE(callbacks.at(0), (QVariantList{kCallback, quintptr(kIconId), qintptr(513)}));
        QCOMPARE(callbacks.at(1), (QVariantList{kCallback, quintptr(kIconId), qintptr(515)}));
        QCOMPARE(commands.count(), 0);  // the owner passes them on
    }
    CSystemTray alone;
    QVERIFY(alone.Create(nullptr, kCallback, "Program Velkor", LoadVelkorIcon(128), kIconId));
    QSignalSpy commands(&alone, &CSystemTray::Command);
    m_area->Click(QSystemTrayIcon::Trigger);
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.at(0).at(0).toUInt(), kCmdTrayShow);
    m_area->Click(QSystemTrayIcon::Context);
    QVERIFY(OpenPopup() != nullptr);
}

void SystemTrayTest::hideAndShowTalkToTheAreaOnlyOnChange() {
    CSystemTray tray;
    tray.Create(nullptr, kCallback, "Program Velkor", LoadVelkorIcon(128), kIconId);
    QCOMPARE(m_area->adds, 1);
    tray.ShowIcon();  // not hidden: adds nothing
    QCOMPARE(m_area->adds, 1);
    tray.HideIcon();
    tray.HideIcon();
    QCOMPARE(m_area->deletes, 1);
    tray.ShowIcon();
    tray.ShowIcon();
    QCOMPARE(m_area->adds, 2);
    QCOMPARE(m_area->tip, QStringLiteral("Program Velkor"));
}

void SystemTrayTest::setIconWhileHiddenIsRefusedButShownNext() {
    const QIcon first = LoadVelkorIcon(128);
    const QIcon second = LoadVelkorIcon(224);
    CSystemTray tray;
    tray.Create(nullptr, kCallback, "Program Velkor", first, kIconId);
    QCOMPARE(m_area->shown.cacheKey(), first.cacheKey());
    tray.HideIcon();
    QVERIFY(!tray.SetIcon(second));
    QVERIFY(!m_area->iconIn);
    tray.ShowIcon();
    QCOMPARE(m_area->shown.cacheKey(), second.cacheKey());
    QVERIFY(tray.SetIcon(first));
    QCOMPARE(m_area->shown.cacheKey(), first.cacheKey());
    QVERIFY(tray.SetIcon(224u));  // by resource number
    QVERIFY(!m_area->shown.isNull());
}

void SystemTrayTest::nothingActsAfterRemoveIcon() {
    CSystemTray tray;
    tray.Create(nullptr, kCallback, "Program Velkor", LoadVelkorIcon(128), kIconId);
    QSignalSpy commands(&tray, &CSystemTray::Command);
    tray.RemoveIcon();
    QCOMPARE(m_area->deletes, 1);
    tray.RemoveIcon();
    tray.HideIcon();
    tray.ShowIcon();
    QCOMPARE(m_area->deletes, 1);
    QCOMPARE(m_area->adds, 1);
    QVERIFY(!tray.SetIcon(LoadVelkorIcon(224)));
    QCOMPARE(tray.OnTrayIconMessage(kIconId, 513), qintptr(0));
    QCOMPARE(tray.OnTrayIconMessage(kIconId, 517), qintptr(0));
    QCOMPARE(commands.count(), 0);
    QVERIFY(OpenPopup() == nullptr);
}

void SystemTrayTest::tooltipIsCutAtSixtyThreeBytes_data() {
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("expected");
    const QString sixtyTwo(62, u'x');
    QTest::newRow("short") << "Program Velkor"
                           << "Program Velkor";
    QTest::newRow("63 bytes") << sixtyTwo + u'y' << sixtyTwo + u'y';
    QTest::newRow("64 bytes") << sixtyTwo + "yz" << sixtyTwo + u'y';
    QTest::newRow("a two-byte letter across the limit")
        << sixtyTwo + QString::fromUtf8("\xc3\xa9") << sixtyTwo;
    QTest::newRow("a four-byte letter across the limit")
        << QString(60, u'x') + QString::fromUtf8("\xf0\x9f\x94\x94") << QString(60, u'x');
}

void SystemTrayTest::tooltipIsCutAtSixtyThreeBytes() {
    QFETCH(QString, tip);
    CSystemTray tray;
    tray.Create(nullptr, kCallback, tip, LoadVelkorIcon(128), kIconId);
    QTEST(m_area->tip, "expected");
    QTEST(tray.GetTip(), "expected");
}

QTEST_MAIN(SystemTrayTest)
#include "SystemTrayTest.moc"
