#pragma once

#include <QLabel>

#include "ColorRef.h"

// A static text with its own text and background colour. Until they are set, it uses the
// application palette's button colours as they were when the label was made.
class CColorLabel : public QLabel {
    Q_OBJECT

public:
    explicit CColorLabel(QWidget* parent = nullptr);
    explicit CColorLabel(const QString& text, QWidget* parent = nullptr);

    // kSystemColor (0xFFFFFFFF) takes the palette's ButtonText colour of this moment.
    void SetLabelTextColor(COLORREF color);
    // kSystemColor (0xFFFFFFFF) takes the palette's Button colour of this moment.
    void SetLabelBackColor(COLORREF color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyTextColor();

    COLORREF m_crText = 0;
    COLORREF m_crBack = 0;
};
