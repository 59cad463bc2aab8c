/*
 * Runs a label as a clickable link: it fits the label to its text, colours it by state, opens its
 * target and reports failures. PreSubclassWindow has to run once the label has its text and
 * geometry, since it sets the target, the look and the focus policy. After that the mouse, focus
 * and key handlers change the state flags, and Repaint copies the colour LinkColor picks into the
 * palette. A click or Space leads to OpenTarget, whose callback either marks the link followed or
 * turns the result into a code, a text and a warning box.
 */
#include "CHyperLink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>

#include "FocusFrame.h"
#include "Opener.h"

namespace {

// xdg-open's documented exit statuses, and the old shell's codes they stand for.
constexpr int kXdgFileNotFound = 2;
constexpr int kXdgToolNotFound = 3;
constexpr int kFileNotFound = 2;    // ERROR_FILE_NOT_FOUND
constexpr int kNoAssociation = 31;  // SE_ERR_NOASSOC

struct OpenError {
    int code;
    const char* message;
};

// QT_TRANSLATE_NOOP only marks the literals for translation; OpenErrorText looks the translation
// up when a message is needed. A code without a row here gets the unknown-error text.
constexpr OpenError kOpenErrors[] = {
    {0, QT_TRANSLATE_NOOP("CHyperLink", "The operating system is out\nof memory or resources.")},
    {2, QT_TRANSLATE_NOOP("CHyperLink", "The specified file was not found.")},
    {3, QT_TRANSLATE_NOOP("CHyperLink", "The specified path was not found.")},
    {5,
     QT_TRANSLATE_NOOP("CHyperLink", "The operating system denied\naccess to the specified file.")},
    {8, QT_TRANSLATE_NOOP("CHyperLink", "There was not enough memory to complete the operation.")},
    {11, QT_TRANSLATE_NOOP("CHyperLink",
                           "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).")},
    {26, QT_TRANSLATE_NOOP("CHyperLink", "A sharing violation occurred. ")},
    {27, QT_TRANSLATE_NOOP("CHyperLink", "The filename association is\nincomplete or invalid.")},
    {28, QT_TRANSLATE_NOOP(
             "CHyperLink",
             "The DDE transaction could not\nbe completed because the request timed out.")},
    {29, QT_TRANSLATE_NOOP("CHyperLink", "The DDE transaction failed.")},
    {30, QT_TRANSLATE_NOOP("CHyperLink",
                           "The DDE transaction could not\nbe completed because other DDE "
                           "transactions\nwere being processed.")},
    {31,
     QT_TRANSLATE_NOOP("CHyperLink",
                       "There is no application associated\nwith the given filename extension.")},
    {32, QT_TRANSLATE_NOOP("CHyperLink", "The specified dynamic-link library was not found.")},
};

}  // namespace

CHyperLink::CHyperLink(Opener& opener, QWidget* parent) : QLabel(parent), m_opener(opener) {}

CHyperLink::~CHyperLink() = default;

// The target is taken from the text only while it is still empty, so a second call keeps the first
// target even if the text has changed. Text and font must be final before FitToText, which
// measures both.
void CHyperLink::PreSubclassWindow() {
    if (m_strTarget.isEmpty())
        m_strTarget = text();
    if (text().isEmpty())
        setText(m_strTarget);

    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    FitToText();

    // Qt always has a hand shape of its own, so there is nothing to load and keep.
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_strTarget);
    // Tab stops on it too, or a keyboard user could never open it.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    Repaint();
}

// Engaged wins over followed, so a link that has just been opened keeps the engaged colour until
// it loses the focus, and shows the followed one after that.
QRgb CHyperLink::LinkColor() const {
    if (m_bEngaged)
        return s_crEngagedLink;
    return m_bFollowed ? s_crFollowedLink : s_crNormalLink;
}

int CHyperLink::OpenErrorCode(const OpenResult& result) {
    using Outcome = OpenResult::Outcome;
    // Status 3 has to be translated, because passed through it would select the table's "path was
    // not found" text. A crash by signal 11 gives 139, which has no row.
    switch (result.outcome) {
        case Outcome::Opened:
            break;
        case Outcome::NoOpener:
        case Outcome::OpenerNotStarted:
            return kNoAssociation;
        case Outcome::OpenerFailed:
            if (result.detail == kXdgFileNotFound)
                return kFileNotFound;
            if (result.detail == kXdgToolNotFound)
                return kNoAssociation;
            // 1 (bad arguments) and 4 (action failed) have no code of their own; 5 (no
            // permission to read the file) means what code 5 means.
            return result.detail;
        case Outcome::OpenerCrashed:
            return 128 + result.detail;
        case Outcome::HandlerNotStarted:
            return kFileNotFound;
    }
    // 0 stands for success here but also keys the out-of-memory text, so a successful result must
    // not be passed on to OpenErrorText.
    return 0;
}

QString CHyperLink::OpenErrorText(int nCode) {
    QString message = tr("Unknown Error (%1) occurred.").arg(nCode);
    for (const OpenError& error : kOpenErrors) {
        if (error.code == nCode)
            message = tr(error.message);
    }
    return tr("Can't open link:\n\n%1").arg(message);
}

void CHyperLink::ShowOpenError(int nCode, QWidget* parent) {
    QApplication::beep();
    QMessageBox::warning(parent, QApplication::applicationName(), OpenErrorText(nCode));
}

QRect CHyperLink::FitRect(const QRect& window, const QSize& border, const QSize& text,
                          Qt::Alignment alignment) {
    // Work on the client part, as the old control measured it, and add the frame back.
    int left = window.x();
    int top = window.y();
    int width = window.width() - border.width();
    int height = window.height() - border.height();
    // With height 20 and text height 15, d is 2: the top moves down by 2 and the height becomes
    // 16. A text larger than the window makes d negative and the rectangle grows: 13 against 16
    // gives d = -1 and height 15.
    if (alignment & Qt::AlignVCenter) {
        const int d = (height - text.height()) / 2;  // toward zero: an odd pixel stays
        top += d;
        height -= 2 * d;
    } else {
        height = text.height();
    }
    if (alignment & Qt::AlignHCenter) {
        const int d = (width - text.width()) / 2;
        left += d;
        width -= 2 * d;
    } else if (alignment & Qt::AlignRight) {
        // The right edge stays put: width 100 and text width 60 move the left side by 40.
        left += width - text.width();
        width = text.width();
    } else {
        width = text.width();
    }
    return QRect(left, top, width + border.width(), height + border.height());
}

// Measures the text as a single line. The border is whatever the widget's size has beyond its
// contents rectangle.
void CHyperLink::FitToText() {
    const QFontMetrics metrics(font());
    const QSize textSize(metrics.horizontalAdvance(text()), metrics.height());
    const QSize border = size() - contentsRect().size();
    setGeometry(FitRect(geometry(), border, textSize, alignment()));
    update();
}

void CHyperLink::Repaint() {
    QPalette pal = palette();
    // Setting the role without a colour group covers all groups, so the colour is the same in an
    // inactive window.
    pal.setColor(QPalette::WindowText, QColor(LinkColor()));
    setPalette(pal);
    update();
}

void CHyperLink::OpenTarget() {
    // The result may arrive after the link is destroyed; the QPointer is null by then, so the
    // callback tests it before touching a member.
    QPointer<CHyperLink> self(this);
    m_opener.OpenLink(m_strTarget, [self](const OpenResult& result) {
        if (result.Opened()) {
            if (self) {
                self->m_bFollowed = true;
                self->Repaint();
            }
        } else {
            // A failure is reported even when the box it came from is closed by now.
            ShowOpenError(OpenErrorCode(result), self ? self->window() : nullptr);
        }
        // Tested again because the warning box runs its own event loop, in which the link can be
        // destroyed. For a failure the signal goes out after that box is closed.
        if (self)
            emit self->OpenFinished(result);
    });
}

void CHyperLink::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_bPointerInside) {
        m_bPointerInside = inside;
        Repaint();
    }
}

void CHyperLink::leaveEvent(QEvent* event) {
    if (m_bPointerInside) {
        m_bPointerInside = false;
        Repaint();
    }
    QLabel::leaveEvent(event);
}

void CHyperLink::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // setFocus brings no focus-in event if the link already has the focus or its window is
    // inactive, so the flag mouseReleaseEvent relies on is set here as well.
    m_bEngaged = true;
    Repaint();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the pressed widget wherever it happens; a release away from
    // the link is no click on it.
    if (event->button() == Qt::LeftButton && m_bEngaged &&
        rect().contains(event->position().toPoint())) {
        OpenTarget();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void CHyperLink::focusInEvent(QFocusEvent* event) {
    m_bEngaged = true;
    Repaint();
    QLabel::focusInEvent(event);
}

// Clearing the engaged flag also cancels a press in progress: if the focus goes before the button
// is released, the release opens nothing.
void CHyperLink::focusOutEvent(QFocusEvent* event) {
    m_bPointerInside = false;
    m_bEngaged = false;
    Repaint();
    QLabel::focusOutEvent(event);
}

void CHyperLink::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus())
        DrawFocusFrame(*this);
}

void CHyperLink::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is left out so that holding Space down opens the target once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        OpenTarget();
        return;
    }
    QLabel::keyPressEvent(event);
}
