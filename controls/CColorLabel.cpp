#include "CColorLabel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {

COLORREF SystemColorRef(QPalette::ColorRole role) {
    return RefFromColor(QGuiApplication::palette().color(QPalette::Active, role));
}

}  // namespace

CColorLabel::CColorLabel(QWidget* parent) : CColorLabel(QString(), parent) {}

CColorLabel::CColorLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent),
      m_crText(SystemColorRef(QPalette::ButtonText)),
      m_crBack(SystemColorRef(QPalette::Button)) {
    ApplyTextColor();
}

void CColorLabel::SetLabelTextColor(COLORREF color) {
    m_crText = color == kSystemColor ? SystemColorRef(QPalette::ButtonText) : color;
    ApplyTextColor();
    update();
}

void CColorLabel::SetLabelBackColor(COLORREF color) {
    m_crBack = color == kSystemColor ? SystemColorRef(QPalette::Button) : color;
    update();
}

void CColorLabel::ApplyTextColor() {
    // QLabel draws its text in the palette's foreground colour, in every colour group, so the
    // label keeps its colour whether its window is active or not.
    QPalette pal = palette();
    pal.setColor(foregroundRole(), ColorFromRef(m_crText));
    setPalette(pal);
}

void CColorLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), ColorFromRef(m_crBack));
    }
    QLabel::paintEvent(event);
}
