#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

// A pair of arrows that steps a whole number within a range, the companion of a number
// field (its partner). It can wrap from one end of the range to the other, write the number
// into the partner as decimal text, sit at the partner's right edge and answer the partner's
// up and down arrow keys. After every step it reports stepped(), as the parent's scroll
// notification would.
class UpDownControl : public QWidget {
    Q_OBJECT

public:
    enum Style : unsigned {
        Wrap = 1u << 0,
        SetBuddyInt = 1u << 1,  // the partner shows the position, and typing there sets it
        AlignRight = 1u << 2,
        ArrowKeys = 1u << 3,
    };

    explicit UpDownControl(QWidget* parent = nullptr);

    void SetStyle(unsigned style) { m_style = style; }
    unsigned GetStyle() const { return m_style; }

    // The partner field; with AlignRight the control moves to its right edge and the field
    // gives up that much width.
    void SetBuddy(QLineEdit* buddy);
    QLineEdit* GetBuddy() const { return m_buddy; }

    void SetRange(int lower, int upper);
    // The position; with SetBuddyInt a number typed into the partner within the range counts.
    int GetPos() const;
    void SetPos(int pos);

    // One step up (+1) or down (-1), as a click on an arrow or an arrow key does.
    void Step(int delta);

signals:
    void stepped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SyncFromBuddy() const;

    QToolButton* m_up;
    QToolButton* m_down;
    QPointer<QLineEdit> m_buddy;
    unsigned m_style = 0;
    int m_nLower = 0;
    int m_nUpper = 100;
    mutable int m_nPos = 0;
};
