#include "CIconButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>

#include "ResourceMap.h"
#include "StringTable.h"
#include "SystemColor.h"

namespace {

// The size an icon is drawn at: the largest image it was given.
QSize OwnSize(const QIcon& icon) {
    QSize best;
    for (const QSize& size : icon.availableSizes()) {
        if (size.width() * size.height() > best.width() * best.height()) {
            best = size;
        }
    }
    if (best.isEmpty() && !icon.isNull()) {
        best = icon.actualSize(QSize(32, 32));
    }
    return best;
}

// The one-pixel 3D frame of the classic toolkit: top and left stop one pixel short, so the
// top-right and bottom-left corners take the bottom-right colour.
void Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft,
                const QColor& bottomRight) {
    const int x = r.left();
    const int y = r.top();
    const int cx = r.width();
    const int cy = r.height();
    painter.fillRect(x, y, cx - 1, 1, topLeft);
    painter.fillRect(x, y, 1, cy - 1, topLeft);
    painter.fillRect(x + cx - 1, y, 1, cy, bottomRight);
    painter.fillRect(x, y + cy - 1, cx, 1, bottomRight);
}

constexpr int kCaptionFlags = Qt::TextSingleLine | Qt::TextShowMnemonic;

}  // namespace

CIconButton::CIconButton(QWidget* parent) : CIconButton(QString(), parent) {}

CIconButton::CIconButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    ResetNormalBackColor(false);
    ResetNormalTextColor(false);
    ResetHoverBackColor(false);
    ResetHoverTextColor(false);
    // Hover starts on a plain mouse move, so moves must arrive without a button held.
    setMouseTracking(true);
}

CIconButton::~CIconButton() = default;

void CIconButton::LoadIconPair(unsigned activeIconId, unsigned idleIconId) {
    SetIconPair(LoadVelkorIcon(activeIconId),
                idleIconId != 0 ? LoadVelkorIcon(idleIconId) : QIcon());
}

void CIconButton::SetIconPair(const QIcon& activeIcon, const QIcon& idleIcon) {
    m_activeIcon = activeIcon;
    m_idleIcon = idleIcon.isNull() ? activeIcon : idleIcon;
    const QSize size = OwnSize(m_activeIcon);
    // Kept to 8 bits like the sizes the layout arithmetic was made for.
    m_nIconWidth = static_cast<std::uint8_t>(size.width());
    m_nIconHeight = static_cast<std::uint8_t>(size.height());
    repaint();
}

void CIconButton::RepaintIf(bool repaint) {
    if (repaint) {
        update();
    }
}

void CIconButton::SetNormalBackColor(const QColor& color, bool repaint) {
    m_normalBack = color;
    RepaintIf(repaint);
}

void CIconButton::SetNormalTextColor(const QColor& color, bool repaint) {
    m_normalText = color;
    RepaintIf(repaint);
}

void CIconButton::SetHoverBackColor(const QColor& color, bool repaint) {
    m_hoverBack = color;
    RepaintIf(repaint);
}

void CIconButton::SetHoverTextColor(const QColor& color, bool repaint) {
    m_hoverText = color;
    RepaintIf(repaint);
}

void CIconButton::ResetNormalBackColor(bool repaint) {
    SetNormalBackColor(KeptSystemColor(QPalette::Button), repaint);
}

void CIconButton::ResetNormalTextColor(bool repaint) {
    SetNormalTextColor(KeptSystemColor(QPalette::ButtonText), repaint);
}

void CIconButton::ResetHoverBackColor(bool repaint) {
    SetHoverBackColor(KeptSystemColor(QPalette::Button), repaint);
}

void CIconButton::ResetHoverTextColor(bool repaint) {
    SetHoverTextColor(KeptSystemColor(QPalette::ButtonText), repaint);
}

void CIconButton::SetTipText(const QString& text, bool activate) {
    m_strTip = text;
    m_bTipActive = activate;
    setToolTip(m_bTipActive ? m_strTip : QString());
}

void CIconButton::SetTipText(unsigned stringId, bool activate) {
    const QString text = LoadVelkorString(stringId);
    if (!text.isEmpty()) {
        SetTipText(text, activate);
    }
}

void CIconButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect itemRect = rect();
    const bool pressed = isDown();
    const bool disabled = !isEnabled();
    const bool hot = m_bHover || pressed;

    painter.fillRect(itemRect, hot ? m_hoverBack : m_normalBack);

    if (pressed) {
        Draw3dRect(painter, itemRect, SystemColor(QPalette::Dark), SystemColor(QPalette::Light));
    } else if (m_bHover) {
        Draw3dRect(painter, itemRect, SystemColor(QPalette::Light), SystemColor(QPalette::Dark));
    }

    const QString caption = text();
    QRect textRect = itemRect;
    if (!m_activeIcon.isNull()) {
        PaintIcon(painter, caption, itemRect, textRect, pressed, disabled);
    }

    if (!caption.isEmpty()) {
        if (pressed) {
            textRect.translate(1, 1);
        }
        // Measure from the area's top-left corner, then centre; halves truncate toward zero
        // so a caption that does not fit spills over both sides alike.
        const QRect area = textRect;
        const QSize extent = QFontMetrics(font()).size(kCaptionFlags, caption);
        textRect = QRect(area.topLeft(), extent);
        textRect.translate((area.width() - extent.width()) / 2,
                           (area.height() - extent.height()) / 2);
        const int flags = kCaptionFlags | Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
        if (disabled) {
            // The classic embossed grey: a light copy one pixel down-right under a dark one.
            painter.setPen(SystemColor(QPalette::Light));
            painter.drawText(textRect.translated(1, 1), flags, caption);
            painter.setPen(SystemColor(QPalette::Dark));
        } else {
            painter.setPen(hot ? m_hoverText : m_normalText);
        }
        painter.drawText(textRect, flags, caption);
    }

    if (hasFocus()) {
        QPen pen(hot ? m_hoverText : m_normalText, 1, Qt::CustomDashLine);
        pen.setDashPattern({1.0, 1.0});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A 1 px outline of a QRect lands one pixel right and below, hence the -1.
        painter.drawRect(itemRect.adjusted(3, 3, -3, -3).adjusted(0, 0, -1, -1));
    }
}

void CIconButton::PaintIcon(QPainter& painter, const QString& caption, const QRect& itemRect,
                            QRect& textRect, bool pressed, bool disabled) {
    const int w = m_nIconWidth;
    const int h = m_nIconHeight;
    QPoint topLeft = itemRect.topLeft();
    if (caption.isEmpty()) {
        topLeft.rx() += (itemRect.width() - w) / 2;
    } else {
        topLeft.rx() += 3;
        textRect.setLeft(textRect.left() + w + 3);
    }
    topLeft.ry() += (itemRect.height() - h) / 2;
    if (pressed) {
        topLeft += QPoint(1, 1);
    }
    const QIcon& icon = (m_bHover || pressed) ? m_activeIcon : m_idleIcon;
    icon.paint(&painter, QRect(topLeft, QSize(w, h)), Qt::AlignCenter,
               disabled ? QIcon::Disabled : QIcon::Normal);
}

void CIconButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    // A drag that began elsewhere never lights the button up.
    if ((event->buttons() & Qt::LeftButton) && !m_bHover) {
        return;
    }
    if (!m_bHover) {
        // Only while one of the program's windows is active, and only for a button in a dialog.
        if (QApplication::activeWindow() != nullptr && parentWidget() != nullptr) {
            m_bHover = true;
            update();
        }
        return;
    }
    // While pressed the button keeps receiving moves from outside itself (Qt's implicit grab),
    // so the press can still be completed or cancelled; only the highlight ends here.
    if (!rect().contains(event->position().toPoint())) {
        EndHover();
    }
}

void CIconButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a fast double click is an ordinary press, so it clicks again.
    mousePressEvent(event);
}

void CIconButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    EndHover();
}

void CIconButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    EndHover();
}

void CIconButton::EndHover() {
    if (m_bHover) {
        m_bHover = false;
        update();
    }
}
