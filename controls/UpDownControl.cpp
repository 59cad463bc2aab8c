#include "UpDownControl.h"

#include "WholeNumber.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

UpDownControl::UpDownControl(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    for (QToolButton* arrow : {m_up, m_down}) {
        // The arrows never take the focus from the field being edited.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        arrow->setAutoRaise(false);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    setFocusPolicy(Qt::NoFocus);
}

void UpDownControl::SetBuddy(QLineEdit* buddy) {
    if (m_buddy) {
        m_buddy->removeEventFilter(this);
        disconnect(m_buddy, nullptr, this, nullptr);
    }
    m_buddy = buddy;
    if (buddy == nullptr)
        return;
    buddy->installEventFilter(this);
    // The position follows every number the partner shows, so a field that stops holding a
    // number leaves the last one it held.
    connect(buddy, &QLineEdit::textChanged, this, &UpDownControl::SyncFromBuddy);
    if (m_style & AlignRight) {
        QRect field = buddy->geometry();
        field.setWidth(std::max(0, field.width() - width()));
        buddy->setGeometry(field);
        setGeometry(field.right() + 1, field.top(), width(), field.height());
    }
}

void UpDownControl::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = std::clamp(m_nPos, std::min(lower, upper), std::max(lower, upper));
}

void UpDownControl::SyncFromBuddy() const {
    if (!(m_style & SetBuddyInt) || !m_buddy)
        return;
    int typed = 0;
    // Text that is no number, or a number outside the range, leaves the position as it was.
    if (ParseWholeNumber(m_buddy->text(), typed) && typed >= std::min(m_nLower, m_nUpper) &&
        typed <= std::max(m_nLower, m_nUpper))
        m_nPos = typed;
}

int UpDownControl::GetPos() const {
    SyncFromBuddy();
    return m_nPos;
}

void UpDownControl::SetPos(int pos) {
    m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    if ((m_style & SetBuddyInt) && m_buddy)
        m_buddy->setText(QString::number(m_nPos));
}

void UpDownControl::Step(int delta) {
    SyncFromBuddy();
    const int low = std::min(m_nLower, m_nUpper);
    const int high = std::max(m_nLower, m_nUpper);
    // A reversed range counts down when the up arrow is pressed.
    const int signedDelta = m_nLower <= m_nUpper ? delta : -delta;
    int next = m_nPos + signedDelta;
    if (next > high)
        next = (m_style & Wrap) ? low : high;
    else if (next < low)
        next = (m_style & Wrap) ? high : low;
    SetPos(next);
    emit stepped();
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the filter also sees the field's own destruction, when it is no longer
    // a line edit that the guarded pointer could be compared as.
    if (event->type() == QEvent::KeyPress && (m_style & ArrowKeys) && watched == m_buddy) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
