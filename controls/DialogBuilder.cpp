#include "DialogBuilder.h"
#include "MulDiv.h"

#include "DialogTemplates.h"
#include "ResourceMap.h"
#include "UpDownControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

bool HasStyle(const DialogControl& ctl, unsigned bit) {
    return (ctl.style & bit) != 0;
}

bool HasText(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::StaticText:
        case ControlKind::GroupBox:
        case ControlKind::AutoCheckBox:
        case ControlKind::Edit:
            return true;
        case ControlKind::IconStatic:
        case ControlKind::BitmapStatic:
        case ControlKind::EtchedHorzLine:
        case ControlKind::UpDown:
            // A picture's text names its resource, a spin control ignores its text.
            return false;
    }
    return false;
}

void SetControlText(QWidget* widget, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setTitle(text);
    } else if (widget->metaObject()->indexOfProperty("text") >= 0) {
        widget->setProperty("text", text);
    }
}

// Statics wrap at word boundaries unless they centre one line vertically.
void StyleLabel(QLabel* label, const DialogControl& ctl) {
    using namespace ControlStyle;
    if (ctl.kind == ControlKind::IconStatic || ctl.kind == ControlKind::BitmapStatic) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        const Qt::Alignment across = HasStyle(ctl, kCenter)       ? Qt::AlignHCenter
                                     : HasStyle(ctl, kAlignRight) ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
        const bool oneLine = HasStyle(ctl, kCenterImage);
        label->setAlignment(across | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
        label->setWordWrap(!oneLine);
        label->setTextFormat(Qt::PlainText);
    }
    if (HasStyle(ctl, kStaticEdge)) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    }
}

}  // namespace

DialogBuilder::DialogBuilder(QWidget* dialog) : m_dialog(dialog) {}

void DialogBuilder::attach(int id, QWidget* member) {
    if (member != nullptr && id != kNoControlId) {
        m_members.insert(id, member);
    }
}

QFont DialogBuilder::dialogFont(const QString& face, int pointSize) {
    QFont font(face);
    font.setPointSize(pointSize);
    // Qt substitutes a missing face silently; only QFontInfo tells what was matched.
    if (QFontInfo(font).family().compare(face, Qt::CaseInsensitive) == 0) {
        return font;
    }
    QFont fallback(QStringLiteral("DejaVu Sans"));
    fallback.setPointSize(pointSize);
    return fallback;
}

QSize DialogBuilder::baseUnits(const QFont& font) {
    static const QString kLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics(font);
    return QSize((metrics.horizontalAdvance(kLetters) + 26) / 52, metrics.height());
}

QRect DialogBuilder::mapDialogRect(int x, int y, int cx, int cy) const {
    const int bx = m_baseUnits.width();
    const int by = m_baseUnits.height();
    return QRect(MulDiv(x, bx, 4), MulDiv(y, by, 8), MulDiv(cx, bx, 4), MulDiv(cy, by, 8));
}

bool DialogBuilder::build(unsigned templateId) {
    const DialogTemplate* tmpl = FindDialogTemplate(templateId);
    if (tmpl == nullptr || m_dialog == nullptr) {
        return false;
    }
    for (auto it = m_members.cbegin(); it != m_members.cend(); ++it) {
        const bool declared =
            std::any_of(tmpl->controls.begin(), tmpl->controls.end(),
                        [&](const DialogControl& ctl) { return ctl.id == it.key(); });
        if (!declared) {
            qWarning("DialogBuilder: template %u has no control %d to attach", templateId,
                     it.key());
        }
    }

    m_font = dialogFont(QString::fromUtf8(tmpl->fontFace), tmpl->fontPointSize);
    m_baseUnits = baseUnits(m_font);

    applyWindowStyle(*tmpl);
    m_dialog->setWindowTitle(TemplateText(tmpl->caption));
    m_dialog->setFont(m_font);
    const QRect client = mapDialogRect(0, 0, tmpl->cx, tmpl->cy);
    m_dialog->setFixedSize(client.size());

    QList<QWidget*> tabStops;
    QWidget* previous = nullptr;
    for (const DialogControl& ctl : tmpl->controls) {
        QWidget* widget = m_members.value(ctl.id, nullptr);
        if (widget == nullptr) {
            widget = createPlain(ctl);
        } else if (widget->parentWidget() != m_dialog) {
            widget->setParent(m_dialog);
        }
        applyTemplate(widget, ctl);
        if (auto* upDown = qobject_cast<UpDownControl*>(widget)) {
            attachPartner(upDown, ctl, previous);
        }
        previous = widget;
        if (ctl.id != kNoControlId) {
            m_controls.insert(ctl.id, widget);
        }
        if (HasStyle(ctl, ControlStyle::kTabStop) && (widget->focusPolicy() & Qt::TabFocus)) {
            tabStops.append(widget);
        }
    }
    setTabOrder(tabStops);
    return true;
}

void DialogBuilder::setTabOrder(const QList<QWidget*>& tabStops) {
    if (tabStops.isEmpty()) {
        return;
    }
    // The first tab stop must follow the dialog itself in the chain: that is where Tab
    // starts and where the first focus goes when the dialog is shown.
    // WORKAROUND: QWidget::setTabOrder ignores a widget without focus and treats the
    // children's chain as a ring that never places anything in front of the window, so the
    // dialog takes part with a tab focus policy for this one call.
    const Qt::FocusPolicy own = m_dialog->focusPolicy();
    m_dialog->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(m_dialog, tabStops.first());
    m_dialog->setFocusPolicy(own);
    for (qsizetype i = 1; i < tabStops.size(); ++i) {
        QWidget::setTabOrder(tabStops[i - 1], tabStops[i]);
    }
}

void DialogBuilder::attachPartner(UpDownControl* upDown, const DialogControl& ctl,
                                  QWidget* previous) {
    using namespace ControlStyle;
    unsigned style = 0;
    style |= HasStyle(ctl, kSpinWrap) ? UpDownControl::Wrap : 0u;
    style |= HasStyle(ctl, kSpinSetBuddyInt) ? UpDownControl::SetBuddyInt : 0u;
    style |= HasStyle(ctl, kSpinAlignRight) ? UpDownControl::AlignRight : 0u;
    style |= HasStyle(ctl, kSpinArrowKeys) ? UpDownControl::ArrowKeys : 0u;
    upDown->SetStyle(style);
    // Its partner is the control just before it in the template.
    if (HasStyle(ctl, kSpinAutoBuddy)) {
        upDown->SetBuddy(qobject_cast<QLineEdit*>(previous));
    }
}

QWidget* DialogBuilder::control(int id) const {
    return m_controls.value(id, nullptr);
}

QWidget* DialogBuilder::findControl(const QWidget* dialog, int id) {
    if (dialog == nullptr || id == kNoControlId) {
        return nullptr;
    }
    const auto children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const QVariant value = child->property(kControlIdProperty);
        if (value.isValid() && value.toInt() == id) {
            return child;
        }
    }
    return nullptr;
}

void DialogBuilder::applyWindowStyle(const DialogTemplate& tmpl) {
    using namespace DialogStyle;
    // A tool window has a small caption and no taskbar button; the main window is a
    // window of its own rather than a dialog that a window manager may tie to another.
    Qt::WindowFlags flags = (tmpl.style & kToolWindow)  ? Qt::Tool
                            : (tmpl.style & kAppWindow) ? Qt::Window
                                                        : Qt::Dialog;
    // Only the decorations the template asks for: no maximise box, no help button.
    flags |= Qt::CustomizeWindowHint;
    if (tmpl.style & kCaption) {
        flags |= Qt::WindowTitleHint;
    }
    if (tmpl.style & kSysMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (tmpl.style & kMinimizeBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    m_dialog->setWindowFlags(flags);
}

QWidget* DialogBuilder::createPlain(const DialogControl& ctl) {
    switch (ctl.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            return new QPushButton(m_dialog);
        case ControlKind::StaticText:
        case ControlKind::IconStatic:
        case ControlKind::BitmapStatic:
            return new QLabel(m_dialog);
        case ControlKind::EtchedHorzLine: {
            auto* line = new QFrame(m_dialog);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(m_dialog);
            // A group box only frames its neighbours; clicks inside it reach the controls
            // it surrounds even though it lies above them.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            return box;
        }
        case ControlKind::AutoCheckBox:
            return new QCheckBox(m_dialog);
        case ControlKind::Edit:
            return new QLineEdit(m_dialog);
        case ControlKind::UpDown:
            return new UpDownControl(m_dialog);
    }
    return new QWidget(m_dialog);
}

void DialogBuilder::applyTemplate(QWidget* widget, const DialogControl& ctl) {
    if (ctl.id != kNoControlId) {
        widget->setProperty(kControlIdProperty, ctl.id);
        if (widget->objectName().isEmpty()) {
            widget->setObjectName(QStringLiteral("ctl%1").arg(ctl.id));
        }
    }
    widget->setFont(m_font);
    if (HasText(ctl.kind)) {
        SetControlText(widget, TemplateText(ctl.text));
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        StyleLabel(label, ctl);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setFrame(HasStyle(ctl, ControlStyle::kBorder));
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setDefault(ctl.kind == ControlKind::DefPushButton);
    }

    QRect rect = mapDialogRect(ctl.x, ctl.y, ctl.cx, ctl.cy);
    if (ctl.kind == ControlKind::BitmapStatic) {
        // A bitmap picture takes the bitmap's own size.
        const QPixmap picture = LoadVelkorBitmap(ctl.image);
        if (!picture.isNull()) {
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                label->setPixmap(picture);
            }
            rect.setSize(picture.deviceIndependentSize().toSize());
        }
    }
    widget->setGeometry(rect);

    // Tab stops are reached with Tab; other controls that take the focus only by clicking.
    const Qt::FocusPolicy policy = widget->focusPolicy();
    if (HasStyle(ctl, ControlStyle::kTabStop)) {
        if (policy == Qt::ClickFocus) {
            widget->setFocusPolicy(Qt::StrongFocus);
        }
    } else if (policy & Qt::TabFocus) {
        widget->setFocusPolicy(Qt::ClickFocus);
    }

    // Later controls lie above earlier ones, as in the template.
    widget->raise();
    widget->show();
}
