/*
 * Checks how a link opens its target, what it does when that fails, and how the about box around
 * it looks and reacts. The environment is replaced once, then the faked opener and html handler
 * are reset before each test row. A test picks how the opener ends, clicks the link or presses
 * Space, and waits for the link's signal. Scripts and handler leave their arguments in log files,
 * which are read back to see what was really started. A timer closes message boxes meanwhile,
 * because a modal box would otherwise block the test.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <optional>

#include "CAboutDlg.h"
#include "CHyperLink.h"
#include "ChildWatch.h"
#include "DialogBuilder.h"
#include "ModalDriver.h"
#include "Opener.h"
#include "ProjectInfo.h"

// The link opens through stand-ins for xdg-open and xdg-mime on a private PATH, and a
// private applications folder whose text/html handler is a recorder program.
class HyperLinkTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this one once, before the first test; init() and cleanup() run around each data
    // row as well as around each plain test.
    void initTestCase();
    void init();
    void cleanup();

    void errorBoxText_data();
    void errorBoxText();
    void fallbackCommand_data();
    void fallbackCommand();
    void fitRect_data();
    void fitRect();

    void openingAndItsFallback_data();
    void openingAndItsFallback();
    void colourFollowsTheState_data();
    void colourFollowsTheState();
    void opensOnReleaseOnTheLinkOrSpaceOnly();

    void aboutBoxContents();
    void newAboutBoxStartsNotFollowed();
    void enterClosesTheBoxAndTheLinkDoesNot();
    void tabReachesTheLinkAndShowsItsFocus();

private:
    void SetOpener(const QString& end);  // how xdg-open ends; empty: no xdg-open at all
    // An empty `desktopId` means that no handler is known. An id with an empty `exec` means that a
    // handler is named but has no entry file.
    void SetHtmlApp(const QString& desktopId, const QString& exec);
    // One line for each run of the opener, with each argument in its own brackets, so a target
    // split at its space would show as two pairs.
    QStringList OpenerCalls() const;
    QStringList FallbackCalls() const;
    // Waits for `link`'s next result; any error box on the way is closed and its text kept.
    // Nothing when the opening never ended.
    static std::optional<OpenResult> WaitForOpen(QSignalSpy& spy);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_apps;
    QString m_openerLog;
    QString m_recordFile;
    // Cleared by init() and filled by the timer, so an empty text at the end of a test means that
    // no box came up.
    QString m_lastBox;
    QTimer m_boxCloser;
    ChildWatch m_children;
    // Built from m_children, so it has to stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    Opener m_opener{m_children};
    // Declared last, so that a box still open at the end goes before the opener it was given.
    std::unique_ptr<CAboutDlg> m_dlg;
};

namespace {

// Holds a space, both kinds of quotes and an ampersand, so a step that split it or passed it
// through a shell unquoted would change what the logs show.
const QString kTarget = QStringLiteral("https://velkor.example/a b?q=\"1\"&r='2'");

// Replaces what the file held before. Returns false when the file cannot be opened.
bool WriteFile(const QString& path, const QString& text, bool executable) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    // The text must be on disk and the file closed before it is run: Linux refuses to execute a
    // file that is still open for writing.
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// A missing file gives an empty list, which the callers read as "nothing was started". Skipping
// empty parts drops the piece after the last newline.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Offscreen cannot size or raise native windows; those notices say nothing about the link.
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text == QLatin1String("This plugin does not support propagateSizeHints()") ||
        text == QLatin1String("This plugin does not support raise()"))
        return;
    qt_message_output(type, context, text);
}

// False both for an opening that failed and for one that never ended.
bool Opened(const std::optional<OpenResult>& result) {
    return result && result->Opened();
}

// `buttons` is what is still held after the event, so a release passes NoButton. The event goes
// straight to the widget without a hit test, so a position outside its rectangle still arrives, as
// it does during a real drag.
void Send(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Counts the pixels drawn in each of the three link colours.
QList<int> ColourCounts(QWidget* link) {
    const QImage image = link->grab().toImage();
    QList<int> counts{0, 0, 0};
    // The counts come back in this order, and colourFollowsTheState() lists its colours in the
    // same one.
    const QRgb colours[] = {CHyperLink::s_crNormalLink, CHyperLink::s_crEngagedLink,
                            CHyperLink::s_crFollowedLink};
    // The mask drops the alpha byte, so only red, green and blue are compared. Smoothed glyph
    // edges have mixed colours and count for none of the three; a solid underline does count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int i = 0; i < 3; ++i)
                counts[i] += (image.pixel(x, y) & 0xFFFFFF) == (colours[i] & 0xFFFFFF);
    return counts;
}

}  // namespace

// The environment has to be in place before the first opening, because child processes inherit it
// when they start.
void HyperLinkTest::initTestCase() {
    qInstallMessageHandler(DropPlatformNotices);
    // A stand-in that ends itself by SIGINT must not inherit an ignored one from the runner.
    std::signal(SIGINT, SIG_DFL);
    QVERIFY(m_dir.isValid());
    m_bin = m_dir.filePath(QStringLiteral("bin"));
    // XDG_DATA_HOME is set below to the "data" folder, and desktop entries are looked up in its
    // "applications" subfolder, so the two paths must stay in step.
    m_apps = m_dir.filePath(QStringLiteral("data/applications"));
    QVERIFY(QDir().mkpath(m_bin));
    QVERIFY(QDir().mkpath(m_apps));
    m_openerLog = m_dir.filePath(QStringLiteral("opener.log"));
    m_recordFile = m_dir.filePath(QStringLiteral("records.txt"));
    // Only the stand-ins are on the path: no real browser can be started.
    qputenv("PATH", QFile::encodeName(m_bin));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    // This folder is not created, so the entries installed on the system cannot be found as
    // handlers.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.filePath(QStringLiteral("none"))));
    qputenv("VELKOR_RECORD_FILE", QFile::encodeName(m_recordFile));
    QVERIFY(WriteFile(m_bin + QStringLiteral("/xdg-mime"),
                      QStringLiteral("#!/bin/sh\n[ -f \"$0.answer\" ] && /bin/cat \"$0.answer\"\n"
                                     "exit 0\n"),
                      true));

    // Every error box is closed as soon as it is up, and its text kept.
    m_boxCloser.setInterval(5);
    // A modal box runs its own event loop, in which this timer goes on firing, so the box can be
    // closed while the code that opened it is still waiting.
    connect(&m_boxCloser, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_lastBox = box->text();
            // The added words make the text comparison fail and show the reason in its output.
            if (box->icon() != QMessageBox::Warning)
                m_lastBox += QStringLiteral(" (not a warning box)");
            box->accept();
        }
    });
    m_boxCloser.start();
}

// Each row starts from an opener that succeeds and no html handler, with empty logs. Tests that
// need something else change it after this.
void HyperLinkTest::init() {
    QFile::remove(m_openerLog);
    QFile::remove(m_recordFile);
    m_lastBox.clear();
    SetOpener(QStringLiteral("exit 0"));
    SetHtmlApp({}, {});
}

// Also reached when a check has made the test return early, so no box stays open into the next
// row.
void HyperLinkTest::cleanup() {
    m_dlg.reset();
}

// Replaces the opener script. The script logs its arguments before it runs `end`, so an opener
// that fails or kills itself has still left its line. printf repeats its format for each argument,
// which gives "[a][b]" for two.
void HyperLinkTest::SetOpener(const QString& end) {
    const QString path = m_bin + QStringLiteral("/xdg-open");
    // Removed first, so that an empty `end` leaves nothing on the path from an earlier row.
    QFile::remove(path);
    if (end.isEmpty())
        return;
    QVERIFY(WriteFile(path,
                      QStringLiteral("#!/bin/sh\nprintf '[%s]' \"$@\" >> '%1'\necho >> '%1'\n"
                                     "%2\n")
                          .arg(m_openerLog, end),
                      true));
}

// Sets what xdg-mime answers and, if `exec` is given, writes the entry behind that answer. Entries
// stay in the folder for later rows, so "gone.desktop" must remain a name that no row gives an
// `exec`.
void HyperLinkTest::SetHtmlApp(const QString& desktopId, const QString& exec) {
    const QString answer = m_bin + QStringLiteral("/xdg-mime.answer");
    QFile::remove(answer);
    if (desktopId.isEmpty())
        return;
    QVERIFY(WriteFile(answer, desktopId + u'\n', false));
    if (!exec.isEmpty()) {
        // "vendor-x.desktop" lives in vendor/x.desktop.
        const QString file = desktopId.startsWith(QStringLiteral("vendor-"))
                                 ? QStringLiteral("vendor/") + desktopId.mid(7)
                                 : desktopId;
        // For a plain id the path is ".", which exists already; for "vendor-browser.desktop" the
        // seven characters of "vendor-" are cut and the folder "vendor" is made.
        QVERIFY(QDir(m_apps).mkpath(QFileInfo(file).path()));
        QVERIFY(WriteFile(m_apps + u'/' + file,
                          QStringLiteral("[Desktop Entry]\nType=Application\nName=Browser\n"
                                         "Exec=%1\n")
                              .arg(exec),
                          false));
    }
}

QStringList HyperLinkTest::OpenerCalls() const {
    return ReadLines(m_openerLog);
}

QStringList HyperLinkTest::FallbackCalls() const {
    QStringList calls;
    // Drops the first two words of a line and what follows " id=". A line "x y [--new-window] [t]
    // id=7" becomes "[--new-window] [t]". Everything from the third word on is kept, so the space
    // inside the target survives.
    for (const QString& line : ReadLines(m_recordFile))
        calls << line.section(u' ', 2).section(QStringLiteral(" id="), 0, 0);
    return calls;
}

// Waits up to ten seconds for a signal that comes after this call; one already in the spy does not
// end the wait. The result is taken out of the spy, so the next call reads its own.
std::optional<OpenResult> HyperLinkTest::WaitForOpen(QSignalSpy& spy) {
    if (!spy.wait(10000))
        return std::nullopt;
    return spy.takeFirst().at(0).value<OpenResult>();
}

// A code without a text of its own shows its number, whether it lies above the known ones, like
// 99, or in a gap between them, like 4.
void HyperLinkTest::errorBoxText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("file not found") << 2 << "Can't open link:\n\nThe specified file was not found.";
    QTest::newRow("sharing, trailing space kept")
        << 26 << "Can't open link:\n\nA sharing violation occurred. ";
    QTest::newRow("no association") << 31
                                    << "Can't open link:\n\nThere is no application associated\n"
                                       "with the given filename extension.";
    QTest::newRow("out of resources, code 0")
        << 0 << "Can't open link:\n\nThe operating system is out\nof memory or resources.";
    QTest::newRow("last in the table") << 32
                                       << "Can't open link:\n\nThe specified dynamic-link library "
                                          "was not found.";
    QTest::newRow("unknown") << 99 << "Can't open link:\n\nUnknown Error (99) occurred.";
    QTest::newRow("unknown, between known")
        << 4 << "Can't open link:\n\nUnknown Error (4) occurred.";
}

void HyperLinkTest::errorBoxText() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(CHyperLink::OpenErrorText(code), text);
}

// The command is cut at its first field code and the target is added as one last argument, so
// words after the code, such as "--late", are lost. An empty list means that no command can be
// made.
void HyperLinkTest::fallbackCommand_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("command");
    const QString t = kTarget;
    QTest::newRow("bare code") << "firefox %u" << QStringList{"firefox", t};
    QTest::newRow("quoted code cut at its quote")
        << "\"/opt/My Browser/run\" --new-window \"%U\" --late"
        << QStringList{"/opt/My Browser/run", "--new-window", t};
    QTest::newRow("no code: appended")
        << "browser --private" << QStringList{"browser", "--private", t};
    QTest::newRow("cut at the first of several codes")
        << "env A=1 browser %f --name %c" << QStringList{"env", "A=1", "browser", t};
    // "%%" stands for a single percent sign, so the cut comes at "%u" and not here.
    QTest::newRow("percent sign is no code")
        << "browser --zoom=100%% %u" << QStringList{"browser", "--zoom=100%", t};
    QTest::newRow("escaped quote inside quotes")
        << "\"br\\\"owser\" %u" << QStringList{"br\"owser", t};
    // Cutting before "%u" leaves `browser "--url=`, whose quote is never closed, so the whole line
    // is refused.
    QTest::newRow("code inside a quoted word leaves a quote open")
        << "browser \"--url=%u\"" << QStringList{};
    QTest::newRow("nothing before the code") << "%u" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void HyperLinkTest::fallbackCommand() {
    QFETCH(QString, exec);
    QFETCH(QStringList, command);
    QCOMPARE(Opener::FallbackCommand(exec, kTarget), command);
}

void HyperLinkTest::fitRect_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QSize>("border");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<QRect>("fitted");
    // Kept as an int to match the column's type; fitRect() turns it back into an alignment.
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const QSize none(0, 0);
    // The slack is halved and the half taken off both sides: 101 - 50 = 51, half is 25, so x is 10
    // + 25 = 35 and the width 101 - 50 = 51. In height 30 - 13 = 17 gives 8, so y is 28 and the
    // height 14.
    QTest::newRow("centred, odd slack keeps a pixel")
        << QRect(10, 20, 101, 30) << none << QSize(50, 13) << centred << QRect(35, 28, 51, 14);
    QTest::newRow("centred, even slack")
        << QRect(10, 20, 100, 29) << none << QSize(50, 13) << centred << QRect(35, 28, 50, 13);
    // The slack is negative and its half rounds toward zero: 40 - 70 = -30 gives -15, so x is -5
    // and the width 70. In height 10 - 13 = -3 gives -1, so y is 19 and the height 12, one less
    // than the text.
    QTest::newRow("centred, text larger grows both sides")
        << QRect(10, 20, 40, 10) << none << QSize(70, 13) << centred << QRect(-5, 19, 70, 12);
    // The border is the total for both sides and is added to the text first: 50 + 4 = 54 wide and
    // 13 + 4 = 17 high. The slack of 50 and 17 then gives 25 and 8.
    QTest::newRow("with a frame") << QRect(0, 0, 104, 34) << QSize(4, 4) << QSize(50, 13) << centred
                                  << QRect(25, 8, 54, 18);
    // Without centring the size is the text's own and only the place moves: 10 + 100 - 50 = 60.
    QTest::newRow("right, top") << QRect(10, 20, 100, 30) << none << QSize(50, 13)
                                << int(Qt::AlignRight | Qt::AlignTop) << QRect(60, 20, 50, 13);
    QTest::newRow("left, top") << QRect(10, 20, 100, 30) << none << QSize(50, 13)
                               << int(Qt::AlignLeft | Qt::AlignTop) << QRect(10, 20, 50, 13);
}

void HyperLinkTest::fitRect() {
    QFETCH(QRect, window);
    QFETCH(QSize, border);
    QFETCH(QSize, text);
    QFETCH(int, align);
    QFETCH(QRect, fitted);
    QCOMPARE(CHyperLink::FitRect(window, border, text, Qt::Alignment(align)), fitted);
}

// The box shows the opener's own exit status unless the cause is known better. A killed opener
// counts as 128 plus its signal, so SIGINT, which is 2, gives 130.
void HyperLinkTest::openingAndItsFallback_data() {
    QTest::addColumn<QString>("opener");  // how xdg-open's stand-in ends; empty for none
    QTest::addColumn<QString>("htmlApp");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<bool>("followed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("fallback");
    const QString recorder = QStringLiteral(VELKOR_RECORDER);
    // The recorder's path is quoted because it may contain spaces. arg() fills in "%1" and leaves
    // "%u" for the code under test.
    const QString browser = QStringLiteral("\"%1\" --new-window \"%u\"").arg(recorder);
    const QString prefix = QStringLiteral("Can't open link:\n\n");
    const QString oneArg = QStringLiteral("[--new-window] [%1]").arg(kTarget);
    // A working handler is set up here too, so the empty last column shows that the fallback is
    // left alone when the opener succeeds.
    QTest::newRow("opener succeeds")
        << "exit 0"
        << "browser.desktop" << browser << true << QString() << QStringList{};
    QTest::newRow("opener fails, fallback starts")
        << "exit 2"
        << "browser.desktop" << browser << true << QString() << QStringList{oneArg};
    QTest::newRow("handler's entry in a vendor folder")
        << "exit 2"
        << "vendor-browser.desktop" << browser << true << QString() << QStringList{oneArg};
    QTest::newRow("no opener, fallback starts")
        << ""
        << "browser.desktop" << browser << true << QString() << QStringList{oneArg};
    QTest::newRow("file not found, no html handler")
        << "exit 2"
        << ""
        << "" << false << prefix + "The specified file was not found." << QStringList{};
    // Status 3 does not keep its number: the box has the text that errorBoxText_data() lists for
    // 31, and the same text appears when there is no opener at all.
    QTest::newRow("no tool, handler's entry missing")
        << "exit 3"
        << "gone.desktop"
        << "" << false
        << prefix + "There is no application associated\nwith the given filename extension."
        << QStringList{};
    QTest::newRow("no opener, no handler")
        << ""
        << ""
        << "" << false
        << prefix + "There is no application associated\nwith the given filename extension."
        << QStringList{};
    QTest::newRow("action failed is unknown")
        << "exit 4"
        << ""
        << "" << false << prefix + "Unknown Error (4) occurred." << QStringList{};
    // Status 32 is the last code of the old table, still a failure.
    QTest::newRow("status 32 is a failure")
        << "exit 32"
        << ""
        << "" << false << prefix + "The specified dynamic-link library was not found."
        << QStringList{};
    // Signal 2 alone would read as "file not found".
    QTest::newRow("crashed opener is unknown, with its code")
        << "kill -INT $$"
        << ""
        << "" << false << prefix + "Unknown Error (130) occurred." << QStringList{};
    // The opener ends with 4, but the box tells why the fallback failed: its program is not there,
    // which is the text of code 2.
    QTest::newRow("handler's program missing")
        << "exit 4"
        << "broken.desktop"
        << "/nonexistent/browser %u" << false << prefix + "The specified file was not found."
        << QStringList{};
}

void HyperLinkTest::openingAndItsFallback() {
    QFETCH(QString, opener);
    QFETCH(QString, htmlApp);
    QFETCH(QString, exec);
    QFETCH(bool, followed);
    QFETCH(QString, box);
    QFETCH(QStringList, fallback);
    SetOpener(opener);
    SetHtmlApp(htmlApp, exec);

    // No dialog sets up this link, so the test gives it a text and calls PreSubclassWindow()
    // itself. It is not shown either; the key press is sent to it directly.
    CHyperLink link(m_opener);
    link.setText(kTarget);
    link.PreSubclassWindow();
    // Must be connected before the key press, or the result could be missed.
    QSignalSpy spy(&link, &CHyperLink::OpenFinished);
    QTest::keyClick(&link, Qt::Key_Space);
    const std::optional<OpenResult> result = WaitForOpen(spy);
    QVERIFY2(result, "the opening never ended");

    QCOMPARE(result->Opened(), followed);
    QCOMPARE(link.IsFollowed(), followed);
    QCOMPARE(m_lastBox, box);
    // Without an opener there is no script to write a line.
    if (!opener.isEmpty())
        QCOMPARE(OpenerCalls(), QStringList{u'[' + kTarget + u']'});
    // The link reports that the fallback was started, not that it has finished, so its record may
    // come later and is polled for. A row that expects no calls passes at the first look.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(FallbackCalls(), fallback, 10000); }();
}

// Focus or a press outranks the followed state, which shows once the focus has left. A failed
// opening neither sets that state nor clears one set earlier.
void HyperLinkTest::colourFollowsTheState_data() {
    QTest::addColumn<QString>("steps");  // o: open ok, f: open fails, k: focus the link,
                                         // a: focus away, p: press on the link
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("new") << "" << CHyperLink::s_crNormalLink;
    QTest::newRow("focused") << "k" << CHyperLink::s_crEngagedLink;
    QTest::newRow("pressed") << "p" << CHyperLink::s_crEngagedLink;
    QTest::newRow("opened, still focused") << "o" << CHyperLink::s_crEngagedLink;
    QTest::newRow("opened, focus gone") << "oa" << CHyperLink::s_crFollowedLink;
    QTest::newRow("opened, then focused again") << "oak" << CHyperLink::s_crEngagedLink;
    QTest::newRow("failed, focus gone") << "fa" << CHyperLink::s_crNormalLink;
    QTest::newRow("opened, then failed") << "ofa" << CHyperLink::s_crFollowedLink;
}

void HyperLinkTest::colourFollowsTheState() {
    QFETCH(QString, steps);
    QFETCH(QRgb, colour);
    m_dlg = std::make_unique<CAboutDlg>(m_opener);
    m_dlg->Create();
    m_dlg->show();
    // Focus takes effect in the active window, so the steps must not begin before the box is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    CHyperLink& link = m_dlg->Link();
    QWidget* ok = m_dlg->Control(1);
    QSignalSpy spy(&link, &CHyperLink::OpenFinished);
    for (const QChar step : steps) {
        switch (step.unicode()) {
            case 'o':
            case 'f':
                // The opener is rewritten just before each click, so "ofa" gets one success and
                // then one failure from the same link. The error box of the failure is closed by
                // the timer.
                SetOpener(step == u'o' ? QStringLiteral("exit 0") : QStringLiteral("exit 4"));
                QTest::mouseClick(&link, Qt::LeftButton);
                // Asks only whether the opening ended, since the step 'f' is meant to fail.
                QVERIFY(WaitForOpen(spy));
                break;
            case 'k':
                link.setFocus();
                break;
            case 'a':
                ok->setFocus();
                break;
            case 'p':
                // A press without a release, so the link is still held down when its colour is
                // read and nothing is opened.
                Send(&link, QEvent::MouseButtonPress, link.rect().center(), Qt::LeftButton);
                break;
        }
    }
    QCOMPARE(link.LinkColor(), colour);
    const QList<int> counts = ColourCounts(&link);
    const QRgb colours[] = {CHyperLink::s_crNormalLink, CHyperLink::s_crEngagedLink,
                            CHyperLink::s_crFollowedLink};
    // The underline alone runs along the text, hence more than half the width in the expected
    // colour. The other two must be absent altogether, so a partly repainted link fails too.
    for (int i = 0; i < 3; ++i) {
        if (colours[i] == colour)
            QVERIFY2(counts[i] > link.width() / 2, "the underline is not in the link colour");
        else
            QCOMPARE(counts[i], 0);
    }
}

void HyperLinkTest::opensOnReleaseOnTheLinkOrSpaceOnly() {
    m_dlg = std::make_unique<CAboutDlg>(m_opener);
    m_dlg->Create();
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    CHyperLink& link = m_dlg->Link();
    QSignalSpy spy(&link, &CHyperLink::OpenFinished);
    const QPoint inside = link.rect().center();
    const QPoint outside(link.width() + 5, inside.y());
    // Openers started and not yet ended: an opening starts its opener at once.
    const auto running = [this] { return m_opener.Running(); };
    QCOMPARE(running(), 0);

    // Pressed on the link, released away from it: nothing.
    Send(&link, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    // The link is still sent the moves outside its rectangle, as the widget that took the press.
    Send(&link, QEvent::MouseMove, outside, Qt::LeftButton);
    QVERIFY(!link.IsPointerInside());
    Send(&link, QEvent::MouseButtonRelease, outside, Qt::NoButton);
    // Other keys are the dialog's; a right click is no click.
    QTest::keyClick(&link, Qt::Key_A);
    QTest::mouseClick(&link, Qt::RightButton, {}, inside);
    // Covers the release outside, the letter key and the right click together. No waiting is
    // needed, because an opening would already be counted.
    QCOMPARE(running(), 0);
    // Out and back in before the release: a click.
    Send(&link, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    Send(&link, QEvent::MouseMove, outside, Qt::LeftButton);
    Send(&link, QEvent::MouseMove, inside, Qt::LeftButton);
    QVERIFY(link.IsPointerInside());
    Send(&link, QEvent::MouseButtonRelease, inside, Qt::NoButton);
    QVERIFY(Opened(WaitForOpen(spy)));
    // Again while it has the focus, by click and by Space.
    QVERIFY(link.hasFocus());
    QTest::mouseClick(&link, Qt::LeftButton, {}, inside);
    QVERIFY(Opened(WaitForOpen(spy)));
    QTest::keyClick(&link, Qt::Key_Space);
    QVERIFY(Opened(WaitForOpen(spy)));

    // The drag that came back, the click and Space. The gestures before them have left no line.
    QCOMPARE(OpenerCalls().size(), 3);
    QCOMPARE(m_dlg->result(), 0);  // the link never ends the box
    QVERIFY(m_dlg->isVisible());
}

void HyperLinkTest::aboutBoxContents() {
    m_dlg = std::make_unique<CAboutDlg>(m_opener);
    m_dlg->Create();
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Info about"));

    QStringList texts;
    const QPixmap* picture = nullptr;
    for (QLabel* label : m_dlg->findChildren<QLabel*>()) {
        texts << label->text();
        if (!label->pixmap().isNull())
            picture = new QPixmap(label->pixmap());
    }
    // The newline after the version makes the match end there, so a longer version with the same
    // beginning does not pass.
    QVERIFY2(texts.filter(QStringLiteral("Program Velkor v" VELKOR_VERSION "\n")).size() == 1,
             qPrintable(texts.join(u'|')));
    QVERIFY(picture != nullptr);
    // Compared in layout units, so the check holds at any screen scale.
    QCOMPARE(picture->deviceIndependentSize().toSize(), QSize(36, 49));
    delete picture;

    CHyperLink& link = m_dlg->Link();
    QCOMPARE(link.Target(), QStringLiteral(VELKOR_HOMEPAGE_URL));
    QCOMPARE(link.text(), link.Target());
    QCOMPARE(link.toolTip(), link.Target());
    QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link.font().underline());

    // Fitted to its text around the template's centre.
    QDialog plain;
    // A second dialog from the same template, without the link's own code, shows where the
    // template puts the control before it is fitted.
    DialogBuilder builder(&plain);
    QVERIFY(builder.build(CAboutDlg::kTemplateId));
    const QRect placed = builder.control(CAboutDlg::kLinkId)->geometry();
    const int textWidth = QFontMetrics(link.font()).horizontalAdvance(link.text());
    QVERIFY2(qAbs(link.width() - textWidth) <= 1, qPrintable(QString::number(link.width())));
    QVERIFY(qAbs(link.geometry().center().x() - placed.center().x()) <= 1);
    QVERIFY(qAbs(link.geometry().center().y() - placed.center().y()) <= 1);
    // Half the slack goes off each side, so an odd pixel stays: a placed height of 30 and a text
    // height of 13 leave 17 % 2 = 1. With a text taller than its place the remainder is 0 or -1,
    // which matches FitRect() as well.
    QCOMPARE(link.height() - QFontMetrics(link.font()).height(),
             (placed.height() - QFontMetrics(link.font()).height()) % 2);
}

// Both boxes share one opener and the first is gone before the second is made, so a followed state
// kept anywhere but in the link itself would show up here.
void HyperLinkTest::newAboutBoxStartsNotFollowed() {
    {
        CAboutDlg first(m_opener);
        first.Create();
        QSignalSpy spy(&first.Link(), &CHyperLink::OpenFinished);
        QTest::keyClick(&first.Link(), Qt::Key_Space);
        QVERIFY(Opened(WaitForOpen(spy)));
        QVERIFY(first.Link().IsFollowed());
    }
    CAboutDlg second(m_opener);
    second.Create();
    QVERIFY(!second.Link().IsFollowed());
    QCOMPARE(second.Link().LinkColor(), CHyperLink::s_crNormalLink);
}

void HyperLinkTest::enterClosesTheBoxAndTheLinkDoesNot() {
    CAboutDlg dlg(m_opener);
    bool drove = false, opened = false;
    // Has to be set up before DoModal(), which does not return until the box is closed. Both flags
    // start as false, so a handler that did not run fails the test.
    OnNextModal(
        [&](QWidget* modal) {
            if (modal != &dlg)
                return;
            QSignalSpy spy(&dlg.Link(), &CHyperLink::OpenFinished);
            QTest::mouseClick(&dlg.Link(), Qt::LeftButton);
            opened = Opened(WaitForOpen(spy));
            // The box must still be up after the link has opened; otherwise the result below could
            // have come from the click instead of from Enter.
            if (!opened || !dlg.isVisible())
                return;
            // Enter on the link reaches the default button.
            QTest::keyClick(&dlg.Link(), Qt::Key_Return);
        },
        drove);
    QCOMPARE(dlg.DoModal(), int(SecondaryDialog::IDOK));
    QVERIFY(drove && opened);
    // A second line would mean that Enter had opened the link as well.
    QCOMPARE(OpenerCalls().size(), 1);
}

// A keyboard user reaches the link with Tab after OK, sees where the focus is, and opens it
// with Space.
void HyperLinkTest::tabReachesTheLinkAndShowsItsFocus() {
    m_dlg = std::make_unique<CAboutDlg>(m_opener);
    m_dlg->Create();
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    QWidget* ok = m_dlg->Control(SecondaryDialog::kOkButtonId);
    CHyperLink& link = m_dlg->Link();
    // Where the Tab order starts; the key presses below count from here.
    QCOMPARE(QApplication::focusWidget(), ok);
    const QImage unfocused = link.grab().toImage();

    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &link);
    const QImage focused = link.grab().toImage();
    // The dotted frame: about every other pixel of the outer rows and columns in the text
    // colour, where the unfocused link has none.
    const QColor text = link.palette().color(QPalette::WindowText);
    const auto edgePixels = [&text](const QImage& image) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) {
            n += QColor(image.pixel(x, 0)) == text;
            n += QColor(image.pixel(x, image.height() - 1)) == text;
        }
        // The rows above already counted the corners, so the columns leave out the first and last
        // pixel.
        for (int y = 1; y + 1 < image.height(); ++y) {
            n += QColor(image.pixel(0, y)) == text;
            n += QColor(image.pixel(image.width() - 1, y)) == text;
        }
        return n;
    };
    // A link of 100 by 13 has a perimeter of 226 and needs 75 pixels, well below the half or so
    // that a dotted frame gives, which leaves room for its corners and phase.
    const int perimeter = 2 * (focused.width() + focused.height());
    QCOMPARE(edgePixels(unfocused), 0);
    QVERIFY2(edgePixels(focused) >= perimeter / 3,
             qPrintable(QStringLiteral("%1 of %2").arg(edgePixels(focused)).arg(perimeter)));

    QSignalSpy spy(&link, &CHyperLink::OpenFinished);
    QTest::keyClick(&link, Qt::Key_Space);
    QVERIFY(Opened(WaitForOpen(spy)));
    // The opening has left the focus on the link. Tab goes round to OK and Shift+Tab comes back,
    // so these two are the only stops in the box.
    QTest::keyClick(&link, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), &link);
}

QTEST_MAIN(HyperLinkTest)
#include "HyperLinkTest.moc"
