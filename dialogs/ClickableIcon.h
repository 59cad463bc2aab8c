#pragma once

#include <QIcon>
#include <QLabel>

// A picture static that reports clicks, and shows an icon at the icon's own size with its
// top-left corner kept, as an icon static resizes itself to its icon.
class ClickableIcon : public QLabel {
    Q_OBJECT

public:
    explicit ClickableIcon(QWidget* parent = nullptr);

    // A null icon leaves the picture empty.
    void SetIcon(const QIcon& icon);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
