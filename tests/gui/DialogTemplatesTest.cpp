/*
 * Builds dialogs from numbered templates with DialogBuilder and checks their geometry, fonts, tab
 * order, styles and window flags. A test that builds makes a fresh Built, attaches ready-made
 * widgets if it needs them, calls build, and then looks controls up by number. Expected rectangles
 * are worked out from dialog units and the dialog's own font by helpers that do not use the
 * builder; one test compares against fixed pixel numbers instead. Messages from Qt are collected
 * in a shared list that is emptied before each test, so a test can demand no warning or exactly
 * one.
 */
#include "DialogBuilder.h"
#include "DialogTemplates.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Filled by RecordWarnings, emptied by init() and read by the tests that care about warnings.
QStringList g_warnings;

// Records warnings so a test can require a clean build. The offscreen platform's notes
// about size hints and raising a tool window when it is shown are its own, not ours.
void RecordWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Warnings and anything more serious are kept; debug and info output does not count against a
    // build.
    if (type == QtDebugMsg || type == QtInfoMsg) {
        return;
    }
    if (message == QLatin1String("This plugin does not support propagateSizeHints()") ||
        message == QLatin1String("This plugin does not support raise()")) {
        return;
    }
    g_warnings << message;
}

// Windows' rounding of dialog units, written out independently of the builder:
// nearest pixel, halves upwards (all values here are positive).
int Dlu(int units, int base, int divisor) {
    // Adding half the divisor before the integer division rounds to the nearest pixel, and
    // doubling everything keeps that half whole. For 110 units, base 7 and divisor 4: (1540 + 4) /
    // 8 = 193, where the exact value is 192.5.
    return (2 * units * base + divisor) / (2 * divisor);
}

// The width is the average over the 52 letters, rounded to the nearest pixel by the added 26: a
// total of 338 pixels, 6.5 a letter, gives 364 / 52 = 7. The height is the full font height.
QSize ExpectedBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QSize((metrics.horizontalAdvance(letters) + 26) / 52, metrics.height());
}

// Horizontal values count quarters of the base width, vertical ones eighths of the base height.
// Width and height are rounded on their own, not derived from a rounded right or bottom edge. With
// base width 7, x = 110 and cx = 33 give 193 + 58 = 251, although 143 units converted at once
// would give 250.
QRect ExpectedRect(const QFont& font, int x, int y, int cx, int cy) {
    const QSize base = ExpectedBaseUnits(font);
    return QRect(Dlu(x, base.width(), 4), Dlu(y, base.height(), 8), Dlu(cx, base.width(), 4),
                 Dlu(cy, base.height(), 8));
}

// The controls that Tab visits, in the order it visits them, starting at the dialog.
std::vector<int> WalkTabStops(QDialog& dialog) {
    std::vector<int> ids;
    // The focus chain is a ring, so the walk ends when it is back at the dialog.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        const QVariant id = w->property(DialogBuilder::kControlIdProperty);
        // Widgets without a control number, such as the inner parts of a composite widget, are
        // passed over, as are controls that are disabled or do not take focus by Tab.
        if (id.isValid() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
            ids.push_back(id.toInt());
        }
    }
    return ids;
}

// The order of the members matters: builder is initialised from dialog, so dialog must be declared
// first. On destruction the builder goes before the dialog it points to.
struct Built {
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    DialogBuilder builder{dialog.get()};
};

}  // namespace

class DialogTemplatesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qInstallMessageHandler(RecordWarnings); }
    void init() { g_warnings.clear(); }

    void mainWindowButtonRectangles_data();
    void mainWindowButtonRectangles();
    void mainWindowAbsolutePixels();
    void dialogFontFallsBackToDejaVuSans();
    void attachedMembersTakeTheirControlsPlace();
    void attachingAnUndeclaredControlWarns();
    void tabOrderFollowsTemplate_data();
    void tabOrderFollowsTemplate();
    void everyTemplateBuilds_data();
    void everyTemplateBuilds();
    void unknownTemplateGivesNothing();
    void templateDataIsConsistent();
    void groupBoxLetsClicksThrough();
    void staticStyles();
};

// Rows of the main window: name, time and start button numbers and the row's top edge.
void DialogTemplatesTest::mainWindowButtonRectangles_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("dialogUnits");
    struct Row {
        int name, time, start, top;
    };
    // The top edges are 25 and 26 units apart in turn, so they are listed and not computed from
    // the row number.
    const Row rows[] = {{1000, 1001, 1002, 0},
                        {1015, 1016, 1017, 25},
                        {1018, 1019, 1020, 51},
                        {1021, 1022, 1023, 76},
                        {1024, 1025, 1026, 102}};
    int n = 1;
    for (const Row& row : rows) {
        QTest::addRow("row %d name", n) << row.name << QRect(0, row.top, 110, 24);
        QTest::addRow("row %d time", n) << row.time << QRect(110, row.top, 33, 24);
        // The time button ends at 110 + 33 = 143, which leaves a gap of one unit before the start
        // button at 144.
        QTest::addRow("row %d start", n) << row.start << QRect(144, row.top, 33, 24);
        ++n;
    }
}

void DialogTemplatesTest::mainWindowButtonRectangles() {
    QFETCH(int, id);
    QFETCH(QRect, dialogUnits);
    Built b;
    QVERIFY(b.builder.build(102));
    QWidget* button = b.builder.control(id);
    QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no control %1").arg(id)));
    QVERIFY(qobject_cast<QPushButton*>(button) != nullptr);
    QCOMPARE(button->geometry(), ExpectedRect(b.dialog->font(), dialogUnits.x(), dialogUnits.y(),
                                              dialogUnits.width(), dialogUnits.height()));
    QCOMPARE(b.dialog->size(), ExpectedRect(b.dialog->font(), 0, 0, 178, 126).size());
}

// Known numbers for DejaVu Sans 8 pt at 96 dpi catch a formula that is wrong in the same
// way in the builder and in the test's own computation.
void DialogTemplatesTest::mainWindowAbsolutePixels() {
    Built b;
    QVERIFY(b.builder.build(102));
    // The pixel numbers below hold for this font at this resolution only, so on another setup the
    // test is skipped and does not fail.
    if (QFontInfo(b.dialog->font()).family() != QLatin1String("DejaVu Sans") ||
        !qFuzzyCompare(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0)) {
        QSKIP("needs DejaVu Sans at 96 dpi");
    }
    // Qt's average character width is 6 here while the base width is 7, so a builder that used
    // averageCharWidth() would fail the next check.
    QCOMPARE(QFontMetrics(b.dialog->font()).averageCharWidth(), 6);
    QCOMPARE(b.builder.baseUnits(), QSize(7, 13));
    QCOMPARE(b.dialog->size(), QSize(312, 205));  // 178 * 7 / 4 = 311.5, 126 * 13 / 8
    QCOMPARE(b.builder.control(1000)->geometry(), QRect(0, 0, 193, 39));
    QCOMPARE(b.builder.control(1001)->geometry(), QRect(193, 0, 58, 39));   // 192.5 rounds up
    QCOMPARE(b.builder.control(1017)->geometry(), QRect(252, 41, 58, 39));  // 25 * 13 / 8
    // x is 144 * 7 / 4 = 252 exactly, y is 102 * 13 / 8 = 165.75 and rounds to 166, the width is
    // 57.75 and rounds to 58.
    QCOMPARE(b.builder.control(1026)->geometry(), QRect(252, 166, 58, 39));
}

void DialogTemplatesTest::dialogFontFallsBackToDejaVuSans() {
    Built b;
    QVERIFY(b.builder.build(225));
    // The template's own font is expected where it is installed, so the result depends on the
    // machine.
    const QString expected = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                                 ? QStringLiteral("MS Sans Serif")
                                 : QStringLiteral("DejaVu Sans");
    const QFontInfo info(b.dialog->font());
    QCOMPARE(info.family(), expected);
    QCOMPARE(info.pointSize(), 8);
    QCOMPARE(b.builder.font(), b.dialog->font());
    for (int id : {1037, 1038, 1033, 1039, 1035, 1, 1036, 1031}) {
        QVERIFY2(b.builder.control(id)->font() == b.dialog->font(),
                 qPrintable(QString::number(id)));
    }
}

void DialogTemplatesTest::attachedMembersTakeTheirControlsPlace() {
    // Members made before the builder runs, as a dialog's members are, and one that starts
    // out with another parent.
    Built b;
    // The build makes ok and alarm children of the dialog although they live on the stack. They
    // are declared after b and so are destroyed first, which takes them off the dialog's list of
    // children. Declared before b, they would be deleted by the dialog as well.
    QPushButton ok;
    // Deleting this parent after the build would delete clock too if the builder had left it here,
    // and the checks below would then use a dead widget.
    auto* elsewhere = new QWidget;
    auto* clock = new QLabel(elsewhere);
    QCheckBox alarm;
    b.builder.attach(1, &ok);
    b.builder.attach(1031, clock);
    b.builder.attach(1035, &alarm);
    QVERIFY(b.builder.build(225));
    delete elsewhere;  // the clock now belongs to the dialog

    const QFont& font = b.dialog->font();
    struct Expect {
        int id;
        QWidget* member;
        QRect units;
    };
    for (const Expect& e : {Expect{1, &ok, {66, 59, 55, 18}}, Expect{1031, clock, {5, 3, 60, 9}},
                            Expect{1035, &alarm, {8, 62, 47, 11}}}) {
        const QByteArray what = QByteArray::number(e.id);
        QVERIFY2(b.builder.control(e.id) == e.member, what);
        // The builder's own lookup and the static search through the dialog must both lead to the
        // attached widget itself, not to a second one made for the same number.
        QVERIFY2(DialogBuilder::findControl(b.dialog.get(), e.id) == e.member, what);
        QVERIFY2(e.member->parentWidget() == b.dialog.get(), what);
        QCOMPARE(e.member->geometry(),
                 ExpectedRect(font, e.units.x(), e.units.y(), e.units.width(), e.units.height()));
    }
    // The members were created blank, so the default flag and the texts can only have come from
    // the build.
    QVERIFY(ok.isDefault());
    QCOMPARE(ok.text(), QStringLiteral("OK"));
    QCOMPARE(clock->text(), QStringLiteral("Time now: 00:00"));
    QCOMPARE(alarm.text(), QStringLiteral("Set Alarm"));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
}

void DialogTemplatesTest::attachingAnUndeclaredControlWarns() {
    QLabel stray;
    Built b;
    b.builder.attach(4711, &stray);
    // An attached number that the template lacks does not make the build fail. It gives one
    // warning naming the number, and the widget is left without a parent.
    QVERIFY(b.builder.build(219));
    QCOMPARE(g_warnings.size(), 1);
    QVERIFY(g_warnings.first().contains(QLatin1String("4711")));
    QVERIFY(stray.parentWidget() == nullptr);
}

void DialogTemplatesTest::tabOrderFollowsTemplate_data() {
    QTest::addColumn<unsigned>("templateId");
    QTest::addColumn<std::vector<int>>("order");
    QTest::addColumn<std::vector<int>>("attached");

    std::vector<int> main;
    for (int first : {1000, 1015, 1018, 1021, 1024}) {
        // Within a row the three numbers follow each other, so 1015 stands for 1015, 1016 and
        // 1017.
        main.insert(main.end(), {first, first + 1, first + 2});
    }
    QTest::newRow("102 main window") << 102u << main << std::vector<int>{1026, 1001, 1000};
    QTest::newRow("129 group editor")
        << 129u << std::vector<int>{1,    1003, 1007, 1009, 1011, 1013, 1019, 1020, 1021,
                                    1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030}
        << std::vector<int>{1030, 1024, 1};
    std::vector<int> icons{1};
    for (int id = 1020; id <= 1069; ++id) {
        icons.push_back(id);
    }
    // The expected order has 51 stops: control 1 first, then 1020 to 1069.
    QTest::newRow("213 icon picker") << 213u << icons << std::vector<int>{1069, 1};
    QTest::newRow("219 text entry") << 219u << std::vector<int>{1021, 1} << std::vector<int>{1};
    QTest::newRow("221 about box") << 221u << std::vector<int>{1} << std::vector<int>{1028};
    // Control 1038 is attached but missing from the expected order, as is 1028 in the about box:
    // attaching a widget must not turn it into a tab stop.
    QTest::newRow("225 alarm time")
        << 225u << std::vector<int>{1037, 1033, 1035, 1} << std::vector<int>{1, 1033, 1038};
}

// Attached members are made before the builder runs, in the reverse of template order, so
// creation order alone would give a different chain.
void DialogTemplatesTest::tabOrderFollowsTemplate() {
    QFETCH(unsigned, templateId);
    QFETCH(std::vector<int>, order);
    QFETCH(std::vector<int>, attached);
    Built b;
    std::vector<QWidget*> members;
    const DialogTemplate* tmpl = FindDialogTemplate(templateId);
    QVERIFY(tmpl != nullptr);
    for (int id : attached) {
        const auto it = std::find_if(tmpl->controls.begin(), tmpl->controls.end(),
                                     [id](const DialogControl& c) { return c.id == id; });
        // Catches a data row that attaches a number its template does not have.
        QVERIFY(it != tmpl->controls.end());
        QWidget* member = nullptr;
        // The attached widget should suit the kind of control it replaces. An UpDown gets a plain
        // label, which does not take focus by Tab, and kinds not listed get a push button.
        switch (it->kind) {
            case ControlKind::Edit:
                member = new QLineEdit(b.dialog.get());
                break;
            case ControlKind::AutoCheckBox:
                member = new QCheckBox(b.dialog.get());
                break;
            case ControlKind::StaticText:
            case ControlKind::UpDown:
                member = new QLabel(b.dialog.get());
                break;
            default:
                member = new QPushButton(b.dialog.get());
                break;
        }
        b.builder.attach(id, member);
    }
    QVERIFY(b.builder.build(templateId));
    QCOMPARE(WalkTabStops(*b.dialog), order);

    // The dialog starts with the focus on its first tab stop.
    b.dialog->show();
    // A widget gets the keyboard focus only in an active window, so being shown is not enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(b.dialog.get()));
    QTRY_VERIFY(b.dialog->focusWidget() != nullptr);
    QCOMPARE(b.dialog->focusWidget()->property(DialogBuilder::kControlIdProperty).toInt(),
             order.front());
}

void DialogTemplatesTest::everyTemplateBuilds_data() {
    QTest::addColumn<unsigned>("templateId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("dialogUnits");
    QTest::addColumn<bool>("toolWindow");
    QTest::newRow("102") << 102u << "Program Velkor" << QSize(178, 126) << false;
    QTest::newRow("129") << 129u << "Group 1" << QSize(171, 180) << true;
    QTest::newRow("213") << 213u << "Select the new Icon:" << QSize(244, 137) << true;
    QTest::newRow("219") << 219u << "Enter Group Name:" << QSize(105, 44) << true;
    QTest::newRow("221") << 221u << "Info about" << QSize(138, 52) << true;
    QTest::newRow("225") << 225u << "Set Timer" << QSize(130, 81) << true;
}

void DialogTemplatesTest::everyTemplateBuilds() {
    QFETCH(unsigned, templateId);
    QFETCH(QString, caption);
    QFETCH(QSize, dialogUnits);
    QFETCH(bool, toolWindow);
    Built b;
    QVERIFY(b.builder.build(templateId));
    // Shown before the warnings are checked, so that warnings raised by showing the dialog count
    // as well.
    b.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.dialog.get()));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));

    QCOMPARE(b.dialog->windowTitle(), caption);
    const QSize size =
        ExpectedRect(b.dialog->font(), 0, 0, dialogUnits.width(), dialogUnits.height()).size();
    QCOMPARE(b.dialog->size(), size);
    // Minimum and maximum both equal to the size mean that the user cannot resize the dialog.
    QCOMPARE(b.dialog->minimumSize(), size);
    QCOMPARE(b.dialog->maximumSize(), size);

    const Qt::WindowFlags flags = b.dialog->windowFlags();
    // The main window, 102, can be minimised and is no tool window; for the other templates it is
    // the reverse.
    QCOMPARE(flags.testFlag(Qt::Tool), toolWindow);
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), !toolWindow);
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));

    // Every control of the template exists, numbered ones can be found, and all are shown.
    const DialogTemplate* tmpl = FindDialogTemplate(templateId);
    // Direct children only, since a control may have inner widgets of its own that would spoil the
    // count. An equal count means that unnumbered controls were built too and that nothing extra
    // was added.
    const auto children = b.dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), qsizetype(tmpl->controls.size()));
    for (const DialogControl& ctl : tmpl->controls) {
        // Controls without a number cannot be looked up; the count above and the visibility loop
        // below cover them.
        if (ctl.id == kNoControlId) {
            continue;
        }
        QWidget* w = b.builder.control(ctl.id);
        QVERIFY2(w != nullptr, qPrintable(QString::number(ctl.id)));
        QVERIFY(DialogBuilder::findControl(b.dialog.get(), ctl.id) == w);
        QVERIFY(w->isVisible());
    }
    for (QWidget* child : children) {
        QVERIFY(child->isVisible());
    }

    const QString snapshots = qEnvironmentVariable("VELKOR_SNAPSHOT_DIR");
    // Pictures are written only when the variable is set. The directory must exist already,
    // because saving does not create it, and a failed save fails the test.
    if (!snapshots.isEmpty()) {
        QVERIFY(b.dialog->grab().save(
            QDir(snapshots).filePath(QStringLiteral("dialog-%1.png").arg(templateId))));
    }
}

void DialogTemplatesTest::unknownTemplateGivesNothing() {
    QVERIFY(FindDialogTemplate(0) == nullptr);
    QVERIFY(FindDialogTemplate(103) == nullptr);
    Built b;
    // A failed build must leave the dialog as it was, with no title and no children, and the
    // lookup must return null even for a number that another template uses.
    QVERIFY(!b.builder.build(103));
    QVERIFY(b.dialog->windowTitle().isEmpty());
    QVERIFY(b.dialog->children().isEmpty());
    QVERIFY(b.builder.control(1000) == nullptr);
}

// Numbers unique per template, and every control inside its dialog (in dialog units, as
// pixel rounding may push an edge one pixel out just as it does on Windows).
void DialogTemplatesTest::templateDataIsConsistent() {
    // A new template needs this number raised, and a row in everyTemplateBuilds_data to be built
    // there.
    QCOMPARE(AllDialogTemplates().size(), size_t(6));
    for (const DialogTemplate& tmpl : AllDialogTemplates()) {
        // Comparing addresses also catches two templates with the same number, since a lookup can
        // return only one of them.
        QVERIFY(FindDialogTemplate(tmpl.id) == &tmpl);
        // The data keeps the original face name; a replacement font is a matter for the build, as
        // dialogFontFallsBackToDejaVuSans checks.
        QCOMPARE(QString::fromUtf8(tmpl.fontFace), QStringLiteral("MS Sans Serif"));
        QCOMPARE(tmpl.fontPointSize, 8);
        // Made anew for each template, because numbers may repeat between templates: 1026 is in
        // both 102 and 129.
        QSet<int> seen;
        for (const DialogControl& ctl : tmpl.controls) {
            const QString where = QStringLiteral("template %1 control %2").arg(tmpl.id).arg(ctl.id);
            if (ctl.id != kNoControlId) {
                QVERIFY2(!seen.contains(ctl.id), qPrintable(where + " twice"));
                seen.insert(ctl.id);
            }
            // A control may end exactly on the dialog's edge: the last row of the main window ends
            // at 102 + 24 = 126, which is the dialog's height.
            QVERIFY2(
                ctl.x >= 0 && ctl.y >= 0 && ctl.x + ctl.cx <= tmpl.cx && ctl.y + ctl.cy <= tmpl.cy,
                qPrintable(where + " outside the dialog"));
        }
    }
}

// The editor's name button lies inside the group box, which comes later in the template:
// the box must not swallow the clicks meant for the button.
void DialogTemplatesTest::groupBoxLetsClicksThrough() {
    Built b;
    QVERIFY(b.builder.build(129));
    const auto boxes = b.dialog->findChildren<QGroupBox*>();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->title(), QStringLiteral("Change Icon and Name:"));
    for (int id : {1024, 1017}) {
        QWidget* inside = b.builder.control(id);
        // Without this overlap the next check would prove nothing, as the box would not cover the
        // control at all.
        QVERIFY(boxes.first()->geometry().contains(inside->geometry()));
        // childAt() returns the topmost child that accepts mouse events at the point, so a box
        // that took the clicks would be returned instead of the control.
        QCOMPARE(b.dialog->childAt(inside->geometry().center()), inside);
    }
}

void DialogTemplatesTest::staticStyles() {
    Built b;
    QVERIFY(b.builder.build(225));
    auto* alarm = qobject_cast<QLabel*>(b.builder.control(1036));
    QVERIFY(alarm != nullptr);
    QCOMPARE(alarm->text(), QStringLiteral("Alarm Time: 00:00"));
    QCOMPARE(alarm->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(alarm->frameShape(), QFrame::Panel);
    QCOMPARE(alarm->frameShadow(), QFrame::Sunken);
    auto* clock = qobject_cast<QLabel*>(b.builder.control(1031));
    QCOMPARE(clock->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(clock->frameShape(), QFrame::NoFrame);
    auto* hour = qobject_cast<QLineEdit*>(b.builder.control(1037));
    QVERIFY(hour != nullptr && hour->hasFrame() && hour->text().isEmpty());

    QStringList rightAligned;
    for (QLabel* label : b.dialog->findChildren<QLabel*>()) {
        // The whole alignment must match, so a label that is right-aligned but centred vertically
        // is not collected.
        if (label->alignment() == (Qt::AlignRight | Qt::AlignTop)) {
            rightAligned << label->text();
        }
    }
    // Sorting makes the result independent of the order of the children. The comparison then also
    // fails if a further label is aligned this way.
    rightAligned.sort();
    QCOMPARE(rightAligned, (QStringList{"Hour", "Minute"}));
}

QTEST_MAIN(DialogTemplatesTest)
#include "DialogTemplatesTest.moc"
