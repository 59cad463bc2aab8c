#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QString>
#include <cstdint>

class QPainter;

// The flat push button of every dialog: background, one icon and a one-line caption at rest,
// a raised one-pixel edge while the mouse is over it and a sunken one while it is pressed.
// Two colour pairs (normal, hover) are read from the application palette when the button
// is made and stay as they are when the palette changes later.
class CIconButton : public QPushButton {
    Q_OBJECT

public:
    explicit CIconButton(QWidget* parent = nullptr);
    explicit CIconButton(const QString& text, QWidget* parent = nullptr);
    ~CIconButton() override;

    // Icons by resource number; an idle number of 0 uses the active icon in every state.
    void LoadIconPair(unsigned activeIconId, unsigned idleIconId);
    // A null idle icon means "the active one"; a null active icon means no icon at all.
    void SetIconPair(const QIcon& activeIcon, const QIcon& idleIcon = QIcon());
    const QIcon& GetActiveIcon() const { return m_activeIcon; }

    // With repaint the button is drawn again with the new colour; without, at its next paint.
    void SetNormalBackColor(const QColor& color, bool repaint);
    void SetNormalTextColor(const QColor& color, bool repaint);
    void SetHoverBackColor(const QColor& color, bool repaint);
    void SetHoverTextColor(const QColor& color, bool repaint);
    // Back to the palette's Button or ButtonText colour of this moment.
    void ResetNormalBackColor(bool repaint);
    void ResetNormalTextColor(bool repaint);
    void ResetHoverBackColor(bool repaint);
    void ResetHoverTextColor(bool repaint);
    const QColor& GetNormalBackColor() const { return m_normalBack; }
    const QColor& GetNormalTextColor() const { return m_normalText; }
    const QColor& GetHoverBackColor() const { return m_hoverBack; }
    const QColor& GetHoverTextColor() const { return m_hoverText; }

    // An inactive tip keeps its text but shows nothing. The tip also describes the button to
    // assistive technology and names it whenever it has no caption (IconButtonAccessible).
    void SetTipText(const QString& text, bool activate);
    // Text from the string table; a number without text changes nothing.
    void SetTipText(unsigned stringId, bool activate);
    const QString& GetTipText() const { return m_strTip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PaintIcon(QPainter& painter, const QString& caption, const QRect& itemRect,
                   QRect& textRect, bool pressed, bool disabled);
    void RepaintIf(bool repaint);
    void EndHover();

    bool m_bHover = false;
    QString m_strTip;
    bool m_bTipActive = false;
    QIcon m_activeIcon;
    QIcon m_idleIcon;
    std::uint8_t m_nIconHeight = 0;
    std::uint8_t m_nIconWidth = 0;
    QColor m_normalBack;
    QColor m_normalText;
    QColor m_hoverBack;
    QColor m_hoverText;
};
