#pragma once

#include <QDialog>

#include "CIconButton.h"
#include "ControlIds.h"

class DataExchange;
class DialogBuilder;

// The frame shared by the small modal dialogs: laid out from a template, a tool window
// of the window that opens it (its parent), an OK button drawn flat with the OK picture and
// no Cancel button; Escape and the close box cancel. A subclass attaches its member controls,
// exchanges its values with the controls, and adds its own initialisation and handlers.
//
// The caller fills the public members, runs DoModal() and reads them back only on IDOK.
class SecondaryDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int kOkButtonId = ControlId::kOk;
    static constexpr unsigned kOkIconId = 130;

    ~SecondaryDialog() override;

    // Builds and initialises the dialog on its first call, then runs it modally.
    // IDOK when the user confirmed, IDCANCEL otherwise.
    int DoModal();

    // Builds the window and runs OnInitDialog without showing it; DoModal does this itself.
    // Lets a test or a probe look at a dialog as it opens.
    void Create();

    // Builds the window and draws it once into a picture off screen, never shown, with the
    // printable ASCII characters in its font. Done once in a process, ahead of time, it
    // spares the first real opening the work done only once: pictures decoded, glyphs
    // drawn, the style's caches filled and the code of each kind of control loaded.
    void DrawOffScreen();

    // Moves all values between members and controls: from the controls with true, to them
    // with false. False when a field was refused.
    bool UpdateData(bool bSaveAndValidate = true);

    // The widget of control `id`, or nullptr before Create().
    QWidget* Control(int id) const;

public slots:
    void accept() override;  // OK: the button or Enter
    void reject() override;  // Escape or the close box

protected:
    explicit SecondaryDialog(unsigned templateId, QWidget* parent = nullptr);

    // Places the subclass's member widgets by control number before the layout is built.
    // The OK button is attached by this class.
    virtual void AttachControls(DialogBuilder& builder);
    // The value exchange of the subclass's members, in its own order.
    virtual void DoDataExchange(DataExchange& dx);
    // After the layout: writes the members into the controls and gives the OK button its
    // icon. An override calls this first, as a dialog's own initialisation does.
    virtual void OnInitDialog();
    // Reads the controls; ends the dialog with IDOK only when every field was accepted.
    virtual void OnOK();
    virtual void OnCancel();

    void showEvent(QShowEvent* event) override;

    // Ends the modal run with `result`.
    void EndDialog(int result);

    CIconButton m_btnOK;

private:
    unsigned m_templateId;
    bool m_bCreated = false;
};
