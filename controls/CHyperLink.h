#pragma once

#include <QLabel>
#include <QRgb>
#include <QString>

#include "OpenResult.h"

class Opener;

// A static text turned into a web link: underlined, fitted to its text, drawn in the link
// colour of its state, a hand pointer over it and a tooltip naming the target. It takes the
// focus by click or Tab and shows it with a dotted frame. A press followed by a release on
// the link, or Space while it has the focus, opens the target;
// once that worked the link keeps the followed colour for the rest of its life.
//
// The dialog places it from its template like any static text and then calls
// PreSubclassWindow(), which takes the target from the text. The opening runs through an
// opener that outlives the link, so closing the box does not cut it short.
class CHyperLink : public QLabel {
    Q_OBJECT

public:
    static constexpr QRgb s_crNormalLink = qRgb(0, 0, 255);
    static constexpr QRgb s_crFollowedLink = qRgb(128, 0, 128);
    static constexpr QRgb s_crEngagedLink = qRgb(0, 128, 128);

    explicit CHyperLink(Opener& opener, QWidget* parent = nullptr);
    ~CHyperLink() override;

    // Attaches the link to the text and geometry the template gave it.
    void PreSubclassWindow();

    const QString& Target() const { return m_strTarget; }
    bool IsEngaged() const { return m_bEngaged; }
    bool IsPointerInside() const { return m_bPointerInside; }
    bool IsFollowed() const { return m_bFollowed; }
    // The colour the text is drawn in now.
    QRgb LinkColor() const;

    // The error code the box shows for a failed opening: the old shell's codes, which key
    // the message texts; a crashed opener gives 128 + its signal, which reads as unknown.
    static int OpenErrorCode(const OpenResult& result);
    // The error box's text for an error code of the opening.
    static QString OpenErrorText(int nCode);
    // Beeps and shows that text in a warning box over `parent`.
    static void ShowOpenError(int nCode, QWidget* parent);

    // The window rectangle fitted to a text of size `text`: centred (keeping the centre,
    // shrinking or growing equally on both sides), right- or left-aligned across, as the
    // alignment says; centred or top-aligned down. `border` is what the frame adds.
    static QRect FitRect(const QRect& window, const QSize& border, const QSize& text,
                         Qt::Alignment alignment);

signals:
    // An opening ended; a failure has been shown in an error box.
    void OpenFinished(const OpenResult& result);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenTarget();
    void FitToText();
    void Repaint();

    bool m_bEngaged = false;
    bool m_bPointerInside = false;
    bool m_bFollowed = false;
    QString m_strTarget;
    Opener& m_opener;
};
