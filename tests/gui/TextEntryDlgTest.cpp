/*
 * Checks a dialog with one text field, whose caption depends on m_bArguments and whose text
 * travels through m_strText. The caption test only needs Create(). The text test runs DoModal(),
 * which blocks, so the typing is done by a callback queued beforehand with OnNextModal.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "CTextEntryDlg.h"
#include "ModalDriver.h"

class TextEntryDlgTest : public QObject {
    Q_OBJECT

private slots:
    void captionFollowsTheMode_data();
    void captionFollowsTheMode();
    void handsBackTheTextOnlyOnOk_data();
    void handsBackTheTextOnlyOnOk();
};

void TextEntryDlgTest::captionFollowsTheMode_data() {
    QTest::addColumn<bool>("arguments");
    QTest::addColumn<QString>("caption");
    QTest::newRow("name") << false << "Enter Group Name:";
    QTest::newRow("arguments") << true << "Enter File Arguments:";
}

void TextEntryDlgTest::captionFollowsTheMode() {
    QFETCH(bool, arguments);
    QFETCH(QString, caption);
    CTextEntryDlg dlg;
    // Set before Create(), because the title is compared right after the dialog is built.
    dlg.m_bArguments = arguments;
    dlg.Create();
    QCOMPARE(dlg.windowTitle(), caption);
}

void TextEntryDlgTest::handsBackTheTextOnlyOnOk_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("handedBack");
    QTest::newRow("new text, Enter")
        << "Office" << int(Qt::Key_Return) << int(CTextEntryDlg::IDOK) << "Office";
    // An empty text is a valid answer: it replaces "Games" and is not treated as a cancel.
    QTest::newRow("emptied, Enter") << "" << int(Qt::Key_Return) << int(CTextEntryDlg::IDOK) << "";
    QTest::newRow("spaces kept") << "  -v  file name  " << int(Qt::Key_Return)
                                 << int(CTextEntryDlg::IDOK) << "  -v  file name  ";
    // "Office" is typed here as well, but cancelling leaves the starting "Games" in m_strText.
    QTest::newRow("Escape after typing")
        << "Office" << int(Qt::Key_Escape) << int(CTextEntryDlg::IDCANCEL) << "Games";
}

void TextEntryDlgTest::handsBackTheTextOnlyOnOk() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(QString, handedBack);
    CTextEntryDlg dlg;
    dlg.m_strText = QStringLiteral("Games");
    QString shown;
    bool driven = false;
    OnNextModal(
        [&](QWidget* modal) {
            auto* edit = qobject_cast<QLineEdit*>(
                static_cast<CTextEntryDlg*>(modal)->Control(CTextEntryDlg::kTextId));
            if (edit == nullptr)
                return;
            // Saved before any typing, so the test can check that the starting text reached the
            // field.
            shown = edit->text();
            // The shown text comes up selected, so what is typed replaces it.
            if (typed.isEmpty())
                QTest::keyClick(edit, Qt::Key_Delete);
            // Types nothing in the row with the empty text, which is why Delete has to remove the
            // selected text there.
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key(key));
        },
        driven);
    QCOMPARE(dlg.DoModal(), result);
    // Without this check, a callback that never ran could be mistaken for a fault in the text
    // exchange.
    QVERIFY(driven);
    QCOMPARE(shown, QStringLiteral("Games"));
    QCOMPARE(dlg.m_strText, handedBack);
}

QTEST_MAIN(TextEntryDlgTest)
#include "TextEntryDlgTest.moc"
