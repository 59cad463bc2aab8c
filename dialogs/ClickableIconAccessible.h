#pragma once

#include <QAccessibleWidget>

class ClickableIcon;

// What assistive technology is told about a clickable picture: one that the keyboard
// reaches is a push button, named by its dialog, that can be pressed; any other is a
// picture.
class ClickableIconAccessible : public QAccessibleWidget {
public:
    explicit ClickableIconAccessible(ClickableIcon* icon);

    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Registers the interface for every ClickableIcon; the application calls it once, before
    // any window exists. Safe to call more than once.
    static void Install();

private:
    ClickableIcon* icon() const;
    bool Pressable() const;
};
