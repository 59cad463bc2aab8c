#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;
class UpDownControl;
struct DialogControl;
struct DialogTemplate;

// Lays out one dialog template into an existing dialog, the way a dialog is made from its
// template resource: fixed client size, caption, window flags and font from the template,
// one widget per control at its converted position, in template (tab and stacking) order.
//
// The dialog attaches its own member widgets by control number before build(); those are
// placed and styled like the rest, everything else is created plainly and owned by the
// dialog. Members are configured by the dialog after build(), as the template's font and
// text are applied first.
//
// Dialog units convert from the dialog font's base units as Windows does: the base width
// is (width of "A..Za..z" + 26) / 52, the base height the font's line height; a dialog
// unit is a quarter of the base width across and an eighth of the base height down.
// Positions and sizes convert independently, each rounded to the nearest pixel with halves
// away from zero (MulDiv).
class DialogBuilder {
public:
    // Property holding the control number on every numbered control.
    static constexpr const char* kControlIdProperty = "controlId";

    explicit DialogBuilder(QWidget* dialog);

    // Uses `member` for control `id` instead of a plain widget; it is reparented to the dialog.
    void attach(int id, QWidget* member);

    // Lays out template `templateId`. False, with the dialog untouched, for an unknown one.
    bool build(unsigned templateId);

    // The widget of control `id` after build(), or nullptr.
    QWidget* control(int id) const;

    // The same lookup on any built dialog, by the control number property.
    static QWidget* findControl(const QWidget* dialog, int id);

    // The font used for a template's face and point size: the face itself where the system
    // has it, else DejaVu Sans at the same size.
    static QFont dialogFont(const QString& face, int pointSize);

    // Base units of a font: the average letter width and the line height in pixels.
    static QSize baseUnits(const QFont& font);

    // The font and base units of the last build().
    const QFont& font() const { return m_font; }
    QSize baseUnits() const { return m_baseUnits; }

    // A rectangle in dialog units in pixels, with the base units of the last build().
    QRect mapDialogRect(int x, int y, int cx, int cy) const;

private:
    QWidget* createPlain(const DialogControl& ctl);
    void applyTemplate(QWidget* widget, const DialogControl& ctl);
    void attachPartner(UpDownControl* upDown, const DialogControl& ctl, QWidget* previous);
    void applyWindowStyle(const DialogTemplate& tmpl);
    void setTabOrder(const QList<QWidget*>& tabStops);

    QWidget* m_dialog;
    QHash<int, QWidget*> m_members;
    QHash<int, QWidget*> m_controls;
    QFont m_font;
    QSize m_baseUnits;
};
