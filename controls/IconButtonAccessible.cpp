/*
 * Describes icon buttons to assistive technology. Once installed, the factory is asked for an
 * interface when Qt needs one for an object, and answers for CIconButton alone. The interface
 * reads name, description and state from the live button at each query, and turns a press action
 * into a click. Install has to run before the first such query for a button to be described this
 * way.
 */
#include "IconButtonAccessible.h"

#include "CIconButton.h"

namespace {

// A caption as it reads: "&Work" is "Work", "R&&D" is "R&D".
QString WithoutMnemonic(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // The character after an ampersand is copied unchecked, which turns a doubled one into
            // a single one; an ampersand at the very end is dropped.
            ++i;
            if (i == caption.size()) {
                break;
            }
        }
        text += caption[i];
    }
    return text;
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("CIconButton") && object != nullptr && object->isWidgetType()) {
        return new IconButtonAccessible(static_cast<CIconButton*>(object));
    }
    // Null tells Qt to go on to other factories.
    return nullptr;
}

}  // namespace

IconButtonAccessible::IconButtonAccessible(CIconButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

CIconButton* IconButtonAccessible::button() const {
    return static_cast<CIconButton*>(widget());
}

QString IconButtonAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            if (!widget()->accessibleName().isEmpty()) {
                return widget()->accessibleName();
            }
            // An explicit accessible name wins, then the caption, then the tip, so a button
            // showing only a picture can still be announced.
            if (const QString caption = WithoutMnemonic(button()->text()); !caption.isEmpty()) {
                return caption;
            }
            return button()->GetTipText();
        case QAccessible::Description:
            if (!widget()->accessibleDescription().isEmpty()) {
                return widget()->accessibleDescription();
            }
            return button()->GetTipText();
        default:
            return QAccessibleWidget::text(t);
    }
}

QAccessible::State IconButtonAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = button()->isDown();
    s.defaultButton = button()->isDefault();
    return s;
}

QStringList IconButtonAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    // A disabled button does not offer the press action, matching the test in doAction.
    if (widget()->isEnabled()) {
        names.prepend(pressAction());
    }
    return names;
}

void IconButtonAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        if (widget()->isEnabled()) {
            button()->click();
        }
        // Returns even when disabled, so the base class never handles a press.
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

void IconButtonAccessible::Install() {
    // The static's initialiser runs once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}
