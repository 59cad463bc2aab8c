#pragma once

#include <QIcon>
#include <QPushButton>
#include <QString>
#include <cstdint>

#include "ColorRef.h"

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
    const QIcon& GetActiveIcon() const { return m_hActiveIcon; }

    // The repaint flags follow the old BOOL convention strictly: only 1 repaints.
    void SetNormalBackColor(COLORREF color, int repaint);
    void SetNormalTextColor(COLORREF color, int repaint);
    void SetHoverBackColor(COLORREF color, int repaint);
    void SetHoverTextColor(COLORREF color, int repaint);
    void ResetNormalBackColor(int repaint);
    void ResetNormalTextColor(int repaint);
    void ResetHoverBackColor(int repaint);
    void ResetHoverTextColor(int repaint);
    COLORREF GetNormalBackColor() const { return m_crNormalBack; }
    COLORREF GetNormalTextColor() const { return m_crNormalText; }
    COLORREF GetHoverBackColor() const { return m_crHoverBack; }
    COLORREF GetHoverTextColor() const { return m_crHoverText; }

    // An inactive tip keeps its text but shows nothing. The tip also describes the button to
    // assistive technology and names it whenever it has no caption (IconButtonAccessible).
    void SetTipText(const QString& text, int activate);
    // Text from the string table; a number without text changes nothing.
    void SetTipText(unsigned stringId, int activate);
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
    void RepaintIf(int repaint);
    void EndHover();

    bool m_bHover = false;
    QString m_strTip;
    bool m_bTipActive = false;
    QIcon m_hActiveIcon;
    QIcon m_hIdleIcon;
    std::uint8_t m_nIconHeight = 0;
    std::uint8_t m_nIconWidth = 0;
    COLORREF m_crNormalBack = 0;
    COLORREF m_crNormalText = 0;
    COLORREF m_crHoverBack = 0;
    COLORREF m_crHoverText = 0;
};
