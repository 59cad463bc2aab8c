#include "CColorLabel.h"

#include <QPainter>

#include "SystemColor.h"

CColorLabel::CColorLabel(QWidget* parent) : CColorLabel(QString(), parent) {}

CColorLabel::CColorLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent),
      m_textColor(KeptSystemColor(QPalette::ButtonText)),
      m_backColor(KeptSystemColor(QPalette::Button)) {
    ApplyTextColor();
}

void CColorLabel::SetLabelTextColor(const QColor& color) {
    m_textColor = color.isValid() ? color : KeptSystemColor(QPalette::ButtonText);
    ApplyTextColor();
    update();
}

void CColorLabel::SetLabelBackColor(const QColor& color) {
    m_backColor = color.isValid() ? color : KeptSystemColor(QPalette::Button);
    update();
}

void CColorLabel::ApplyTextColor() {
    // QLabel draws its text in the palette's foreground colour, in every colour group, so the
    // label keeps its colour whether its window is active or not.
    QPalette pal = palette();
    pal.setColor(foregroundRole(), m_textColor);
    setPalette(pal);
}

void CColorLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_backColor);
    }
    QLabel::paintEvent(event);
}
