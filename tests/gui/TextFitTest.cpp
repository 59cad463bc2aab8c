#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTranslator>
#include <optional>

#include "CAlarmDlg.h"
#include "DialogBuilder.h"
#include "DialogTemplates.h"
#include "FakeClock.h"
#include "Translations.h"

// The templates' geometry is fixed whatever the language: every text a control shows, in
// the user's language (this test runs with LANGUAGE=de), must fit the rectangle the template
// gives that control, in the dialog's font. A text that does not fit is named with what it
// needs, so a translator can choose a shorter wording.

namespace {

QString WithoutMnemonic(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The room a control's text has and the room it needs, in pixels; the control draws
// nothing else in the difference that the style does not add here.
struct Room {
    QSize has;
    QSize needs;
};

std::optional<Room> RoomFor(const QWidget* widget) {
    const QFontMetrics fm(widget->font());
    const QStyle* style = widget->style();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        const QRect box = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return Room{box.size(), fm.boundingRect(box, flags, label->text()).size()};
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
        const int box = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
        return Room{check->size(),
                    QSize(box + fm.horizontalAdvance(WithoutMnemonic(check->text())), fm.height())};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget) +
                          2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
        return Room{
            button->size(),
            QSize(frame + fm.horizontalAdvance(WithoutMnemonic(button->text())), fm.height())};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        // The title sits in the frame's top edge, indented from both corners.
        return Room{
            box->size(),
            QSize(fm.horizontalAdvance(box->title()) + 2 * fm.averageCharWidth(), fm.height())};
    }
    return std::nullopt;
}

// One line per control of `dialog` whose text does not fit, naming the window, the control
// and the text.
QStringList Overflows(const QWidget* dialog) {
    QStringList found;
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        const std::optional<Room> room = RoomFor(widget);
        if (!room || (room->needs.width() <= room->has.width() &&
                      room->needs.height() <= room->has.height())) {
            continue;
        }
        const QVariant id = widget->property(DialogBuilder::kControlIdProperty);
        const QString text =
            widget->property(qobject_cast<const QGroupBox*>(widget) != nullptr ? "title" : "text")
                .toString();
        found << QStringLiteral("\"%1\", control %2 of \"%3\": needs %4x%5 px, has %6x%7")
                     .arg(text, id.isValid() ? id.toString() : QStringLiteral("(unnumbered)"),
                          dialog->windowTitle())
                     .arg(room->needs.width())
                     .arg(room->needs.height())
                     .arg(room->has.width())
                     .arg(room->has.height());
    }
    return found;
}

QStringList TemplateOverflows(unsigned templateId) {
    QDialog dialog;
    DialogBuilder builder(&dialog);
    if (!builder.build(templateId))
        return {QStringLiteral("template %1 does not build").arg(templateId)};
    return Overflows(&dialog);
}

// Says "Hour" at length, to show that an overlong translation is caught.
class LongHourTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "DialogTemplates") == 0 && qstrcmp(source, "Hour") == 0)
            return QStringLiteral("Stundenzeiger");
        return {};
    }
};

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTemplateTextFits_data();
    void everyTemplateTextFits();
    void alarmDialogTextsFit_data();
    void alarmDialogTextsFit();
    void aTextTooLongIsNamed();
};

void TextFitTest::initTestCase() {
    InstallTranslations(*qApp);
    // Without the German texts this test would only measure the English ones.
    QCOMPARE(TemplateText("Set Timer"), QStringLiteral("Wecker stellen"));
}

void TextFitTest::everyTemplateTextFits_data() {
    QTest::addColumn<unsigned>("templateId");
    for (const DialogTemplate& tmpl : AllDialogTemplates())
        QTest::newRow(qPrintable(TemplateText(tmpl.caption))) << tmpl.id;
}

void TextFitTest::everyTemplateTextFits() {
    QFETCH(unsigned, templateId);
    const QStringList overflows = TemplateOverflows(templateId);
    QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(u'\n')));
}

// The alarm dialog fills two of its labels while it runs, one in a larger font.
void TextFitTest::alarmDialogTextsFit_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("00:00") << 0 << 0;
    QTest::newRow("23:59") << 23 << 59;
    QTest::newRow("08:08") << 8 << 8;
}

void TextFitTest::alarmDialogTextsFit() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    const FakeClock clock(LocalTime{hour, minute, 0});
    CAlarmDlg dlg(nullptr, clock);
    dlg.m_nHour = hour;
    dlg.m_nMinute = minute;
    dlg.Create();
    const auto* alarm = qobject_cast<QLabel*>(dlg.Control(CAlarmDlg::kAlarmLabelId));
    const auto* now = qobject_cast<QLabel*>(dlg.Control(CAlarmDlg::kTimeNowId));
    QVERIFY(alarm != nullptr && now != nullptr);
    QCOMPARE(alarm->text(), CAlarmDlg::AlarmText(hour, minute));
    QVERIFY2(alarm->text().startsWith(QStringLiteral("Start um")), qPrintable(alarm->text()));
    QVERIFY2(now->text().startsWith(QStringLiteral("Jetzt")), qPrintable(now->text()));
    const QStringList overflows = Overflows(&dlg);
    QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(u'\n')));
}

void TextFitTest::aTextTooLongIsNamed() {
    LongHourTranslator longHour;
    QCoreApplication::installTranslator(&longHour);
    const QStringList overflows = TemplateOverflows(TemplateId::kAlarm);
    QCoreApplication::removeTranslator(&longHour);
    QCOMPARE(overflows.size(), 1);
    QVERIFY2(overflows.first().startsWith(QStringLiteral("\"Stundenzeiger\", control (unnumbered) "
                                                         "of \"Wecker stellen\": needs ")),
             qPrintable(overflows.first()));
}

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"
