#include "ClickableIcon.h"

#include <QMouseEvent>

namespace {
constexpr int kIconSize = 32;
}

ClickableIcon::ClickableIcon(QWidget* parent) : QLabel(parent) {}

void ClickableIcon::SetIcon(const QIcon& icon) {
    if (icon.isNull()) {
        clear();
        return;
    }
    const QPixmap picture = icon.pixmap(kIconSize, kIconSize);
    setPixmap(picture);
    resize(picture.deviceIndependentSize().toSize());
}

// A notifying static reports the click as the button goes down.
void ClickableIcon::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}
