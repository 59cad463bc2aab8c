#pragma once

#include <QIcon>
#include <QLabel>

// A picture static that reports clicks, and shows an icon at the icon's own size with its
// top-left corner kept, as an icon static resizes itself to its icon.
//
// Given a tab focus policy it is also a control of the keyboard: Space or Enter reports a
// click, a dotted frame shows the focus, and assistive technology meets it as a button
// (ClickableIconAccessible) that can be pressed.
class ClickableIcon : public QLabel {
    Q_OBJECT

public:
    explicit ClickableIcon(QWidget* parent = nullptr);

    // A null icon leaves the picture empty.
    void SetIcon(const QIcon& icon);
    // Reports a click, as the mouse or a key does.
    void Click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
