#include "ClickableIcon.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "FocusFrame.h"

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

void ClickableIcon::Click() {
    emit clicked();
}

// A notifying static reports the click as the button goes down.
void ClickableIcon::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Click();
}

// The keys of a push button, for a picture that only a mouse could reach otherwise.
void ClickableIcon::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (modifiers == Qt::NoModifier) {
                event->accept();
                if (!event->isAutoRepeat())
                    Click();
                return;
            }
            break;
        default:
            break;
    }
    QLabel::keyPressEvent(event);
}

void ClickableIcon::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus())
        DrawFocusFrame(*this);
}
