#pragma once

#include <QColor>
#include <QLabel>

// A static text with its own text and background colour. Until they are set, it uses the
// application palette's button colours as they were when the label was made.
class CColorLabel : public QLabel {
    Q_OBJECT

public:
    explicit CColorLabel(QWidget* parent = nullptr);
    explicit CColorLabel(const QString& text, QWidget* parent = nullptr);

    // Given for a colour, takes the palette's colour of the moment: an invalid QColor, which
    // no colour the label can show is (white included).
    static inline const QColor kSystemColor{};

    // kSystemColor takes the palette's ButtonText colour of this moment.
    void SetLabelTextColor(const QColor& color);
    // kSystemColor takes the palette's Button colour of this moment.
    void SetLabelBackColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyTextColor();

    QColor m_textColor;
    QColor m_backColor;
};
