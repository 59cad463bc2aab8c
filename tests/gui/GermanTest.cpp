#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include "CAboutDlg.h"
#include "CAlarmDlg.h"
#include "CGroupDlg.h"
#include "CHyperLink.h"
#include "CIconSelectDlg.h"
#include "CTextEntryDlg.h"
#include "CVelkorDlg.h"
#include "DataExchange.h"
#include "FakeServices.h"
#include "ModalDriver.h"
#include "ProgramFileDialog.h"
#include "Translations.h"
#include "VelkorController.h"

// Velkor in German: run with LANGUAGE=de, every window, menu, tooltip and spoken name is
// German, Qt's own file dialog and buttons too; a language without translations is English.

namespace {

// The English words of every translated text whose German differs, read from the German
// translation file: a visible text holding one of them was left untranslated.
QStringList EnglishWords() {
    QFile file(QStringLiteral(VELKOR_TS_DE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    QXmlStreamReader xml(&file);
    QString source;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            if (xml.readElementText() == source)
                continue;
            // Whole words of four letters or more, which German does not share by chance.
            static const QRegularExpression word(QStringLiteral("[A-Za-z]{4,}"));
            for (const auto& match : word.globalMatch(source))
                words << match.captured();
        } else {
            xml.readNext();
        }
    }
    words.removeDuplicates();
    // Words German has as well: the program's name and what German writes the same way.
    for (const char* shared : {"Velkor", "Minute", "Terminal", "Computer", "Server", "Joystick",
                               "desktop", "Info", "Name", "name", "Start"})
        words.removeAll(QLatin1String(shared));
    return words;
}

// Every text a window shows or speaks: captions, texts, tips, spoken names and
// descriptions, and the entries of its menus.
QStringList TextsOf(QWidget* window) {
    QStringList texts{window->windowTitle()};
    QList<QObject*> objects{window};
    for (QObject* child : window->findChildren<QObject*>())
        objects << child;
    for (QObject* object : objects) {
        for (const char* property : {"text", "title", "toolTip", "placeholderText"})
            texts << object->property(property).toString();
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object)) {
            texts << iface->text(QAccessible::Name) << iface->text(QAccessible::Description);
        }
    }
    texts.removeAll(QString());
    return texts;
}

// The texts that hold an English word, each with the word.
QStringList English(const QStringList& texts) {
    static const QStringList words = EnglishWords();
    QStringList found;
    for (const QString& text : texts) {
        for (const QString& word : words) {
            if (QRegularExpression(QStringLiteral("\\b%1\\b").arg(word)).match(text).hasMatch())
                found << QStringLiteral("\"%1\" (%2)").arg(text, word);
        }
    }
    return found;
}

QStringList MenuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

void RemoveTranslations() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace

class GermanTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { CloseModals(); }
    void mainWindowAndMenus();
    void everyDialog_data();
    void everyDialog();
    void messageBoxes();
    void fileDialogIsQtsGerman();
    void anotherLanguageFallsBackToEnglish();

private:
    FakeServices m_services;
};

void GermanTest::initTestCase() {
    QVERIFY2(EnglishWords().contains(QLatin1String("Launch")), "no German translation file");
    // As the program does at start-up, from LANGUAGE=de in this test's environment.
    InstallTranslations(*qApp);
}

void GermanTest::mainWindowAndMenus() {
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    // Group names are the user's data ("Program Group1" by default), never translated.
    for (int n = 0; n < GroupTable::kGroupCount; ++n) {
        VelkorController::GroupEntry entry = ctl.Group(n);
        entry.strGroupName = "Büro " + std::to_string(n + 1);
        ctl.SetGroup(n, entry);
    }
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Programm Velkor"));
    QCOMPARE(MenuTexts(dlg.WindowMenu()),
             (QStringList{"Minimieren", "Schließen", "Info &über...", "&Minimiert starten",
                          "&Klang abspielen", "Bei &Anmeldung starten"}));
    QVERIFY(dlg.TrayIcon().TrayMenu() != nullptr);
    QCOMPARE(MenuTexts(*dlg.TrayIcon().TrayMenu()),
             (QStringList{"Programm Velkor &zeigen", "&Info über...", "&Beenden"}));
    QCOMPARE(dlg.LaunchButton(0).GetTipText(), QStringLiteral("Programmgruppe starten"));
    // The group's name is the user's own, here the default of the settings file.
    QCOMPARE(QAccessible::queryAccessibleInterface(&dlg.LaunchButton(0))->text(QAccessible::Name),
             QStringLiteral("Büro 1 starten"));
    dlg.TrayIcon().ShowIcon();  // as the window hides into the tray
    QCOMPARE(m_services.area.tip, QStringLiteral("Programm Velkor"));

    QStringList texts = TextsOf(&dlg);
    texts << MenuTexts(dlg.WindowMenu()) << MenuTexts(*dlg.TrayIcon().TrayMenu());
    const QStringList english = English(texts);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
}

void GermanTest::everyDialog_data() {
    QTest::addColumn<std::function<SecondaryDialog*()>>("make");
    QTest::addColumn<QString>("caption");
    static const FakeClock clock;
    QTest::newRow("group editor") << std::function<SecondaryDialog*()>([this] {
        auto* dlg = new CGroupDlg(nullptr, m_services.chooser);
        dlg->m_strPath[0] = QStringLiteral("/bin/sh");
        dlg->m_strGroupName = QStringLiteral("Gruppe 1");
        return dlg;
    }) << "Gruppe 1";
    QTest::newRow("alarm") << std::function<SecondaryDialog*()>([] {
        return new CAlarmDlg(nullptr, clock);
    }) << "Wecker stellen";
    QTest::newRow("icon picker") << std::function<SecondaryDialog*()>([] {
        return new CIconSelectDlg;
    }) << "Neues Symbol wählen:";
    QTest::newRow("group name") << std::function<SecondaryDialog*()>([] {
        return new CTextEntryDlg;
    }) << "Gruppenname eingeben:";
    QTest::newRow("about") << std::function<SecondaryDialog*()>([this] {
        return new CAboutDlg(m_services.opener);
    }) << "Info über";
}

void GermanTest::everyDialog() {
    QFETCH(std::function<SecondaryDialog*()>, make);
    QFETCH(QString, caption);
    const std::unique_ptr<SecondaryDialog> dlg(make());
    dlg->Create();
    QCOMPARE(dlg->windowTitle(), caption);
    const QStringList texts = TextsOf(dlg.get());
    const QStringList english = English(texts);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
}

void GermanTest::messageBoxes() {
    // The refusal of a non-number is German in every language; its button is Qt's.
    QCOMPARE(DataExchange::IntRefusedMessage(),
             QStringLiteral("Geben Sie bitte eine ganze Zahl ein."));
    QCOMPARE(CHyperLink::OpenErrorText(2),
             QStringLiteral("Der Link lässt sich nicht öffnen:\n\n"
                            "Die angegebene Datei wurde nicht gefunden."));
    QStringList buttons;
    bool done = false;
    OnNextModal(
        [&](QWidget* modal) {
            for (const QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                buttons << button->text();
        },
        done);
    QMessageBox::question(nullptr, QStringLiteral("Velkor"), QStringLiteral("?"),
                          QMessageBox::Yes | QMessageBox::No);
    QTRY_VERIFY(done);
    buttons.removeAll(QString());
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Ja", "&Nein"}));
}

void GermanTest::fileDialogIsQtsGerman() {
    QFileDialog dialog;
    ProgramFileDialog::Configure(dialog, QString());
    dialog.show();
    QStringList buttons;
    for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
    }
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Öffnen", "Abbrechen"}));
    QCOMPARE(dialog.nameFilters(),
             (QStringList{"Anwendungen (*.desktop)", "Programme (*)", "Alle Dateien (*)"}));
    const QStringList english = English(TextsOf(&dialog));
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
}

void GermanTest::anotherLanguageFallsBackToEnglish() {
    RemoveTranslations();
    // Velkor has no Japanese; Qt has, so the file dialog speaks it while Velkor stays English.
    InstallTranslations(*qApp, QLocale(QLocale::Japanese));
    VelkorController ctl(m_services.clock, m_services.wake, m_services.shell, m_services.sound,
                         m_services.autostart);
    CVelkorDlg dlg(ctl, m_services.area, m_services.opener, m_services.chooser);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Program Velkor"));
    QCOMPARE(MenuTexts(*dlg.TrayIcon().TrayMenu()),
             (QStringList{"&Show Program Velkor", "&Info about...", "&Exit"}));
    QCOMPARE(DataExchange::IntRefusedMessage(),
             QStringLiteral("Geben Sie bitte eine ganze Zahl ein."));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    RemoveTranslations();
}

QTEST_MAIN(GermanTest)
#include "GermanTest.moc"
