/*
 * Lets assistive technology see and press a ClickableIcon. Once Install() has registered the
 * factory, Qt hands it a class name and object, and it wraps only a match. Role and press action
 * follow the widget's focus policy at each query.
 */
#include "ClickableIconAccessible.h"

#include "ClickableIcon.h"

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // The name match is what makes the static_cast below valid.
    if (className != QLatin1String("ClickableIcon") || object == nullptr || !object->isWidgetType())
        return nullptr;
    return new ClickableIconAccessible(static_cast<ClickableIcon*>(object));
}

}  // namespace

ClickableIconAccessible::ClickableIconAccessible(ClickableIcon* icon)
    : QAccessibleWidget(icon, QAccessible::Graphic) {}

ClickableIcon* ClickableIconAccessible::icon() const {
    return static_cast<ClickableIcon*>(widget());
}

bool ClickableIconAccessible::Pressable() const {
    // Decided when asked: the dialog gives the tab stop after the interface may exist.
    return widget()->isEnabled() && (widget()->focusPolicy() & Qt::TabFocus);
}

QAccessible::Role ClickableIconAccessible::role() const {
    return (widget()->focusPolicy() & Qt::TabFocus) ? QAccessible::Button : QAccessible::Graphic;
}

QStringList ClickableIconAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (Pressable())
        names.prepend(pressAction());
    return names;
}

void ClickableIconAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        // Tested again here, since the icon may have been disabled after its actions were listed.
        if (Pressable())
            icon()->Click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

void ClickableIconAccessible::Install() {
    // The static's initialiser runs once, so repeated calls register no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}
