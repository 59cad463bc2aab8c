#pragma once

#include <QAccessibleWidget>

class CIconButton;

// What assistive technology is told about an icon button: a push button named by its
// caption or, when the caption is empty at that moment, by its tip text, which it also
// gives as its description even while the tooltip itself is switched off.
class IconButtonAccessible : public QAccessibleWidget {
public:
    explicit IconButtonAccessible(CIconButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Registers the interface for every CIconButton; safe to call more than once.
    static void Install();

private:
    CIconButton* button() const;
};
