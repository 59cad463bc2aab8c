/*
 * Tests CIconButton by drawing it into images and reading exact pixels, and by sending it
 * synthetic mouse, focus and accessibility events. Host builds a window holding the button and a
 * plain neighbour, Grab turns a widget into an image, and InkBox finds where a given colour
 * landed, so the palette, button and icon colours have to stay distinct from one another. Tests of
 * pure layout never show the window; those that depend on hover, focus or repainting call
 * ShowActive first. initTestCase fixes the palette and font before any button exists, and cleanup
 * restores the palette and moves the pointer away after each test. Functions ending in _data
 * supply the rows that the test of the same name fetches by column name.
 */
#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "ActiveWindow.h"
#include "CIconButton.h"
#include "IconButtonAccessible.h"
#include "PaintCounter.h"

namespace {

// A palette with a distinct colour in every role the button reads.
const QColor kFace(192, 192, 192);
const QColor kFaceText(10, 20, 30);
const QColor kLight(250, 250, 250);
const QColor kDark(128, 128, 128);

// These differ from the palette's face and text colours, so a pixel tells whether the button used
// a colour it was given or one from the palette.
constexpr QColor kNormalBack{0, 0, 160};
constexpr QColor kNormalText{255, 255, 0};
constexpr QColor kHoverBack{0, 120, 0};
constexpr QColor kHoverText{255, 128, 0};

// InkBox matches exact colours, so neither icon colour may also occur as a background, text or
// edge colour.
const QColor kIconColor(255, 0, 255);
const QColor kIdleIconColor(0, 255, 255);

// Setting a role without naming a colour group sets it for the active, inactive and disabled
// groups alike, so the expected colours do not depend on the window's state.
QPalette TestPalette() {
    QPalette pal;
    pal.setColor(QPalette::Button, kFace);
    pal.setColor(QPalette::ButtonText, kFaceText);
    pal.setColor(QPalette::Light, kLight);
    pal.setColor(QPalette::Dark, kDark);
    return pal;
}

// Non-square on purpose, so swapped width and height show.
QIcon SolidIcon(const QColor& color, QSize size = QSize(20, 12)) {
    // The icon holds this one size, and QIcon does not scale a pixmap up, so it is drawn at 20 x
    // 12 as long as the button asks for at least that much.
    QPixmap pixmap(size);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Rendering works on a widget that was never shown. The common format makes images from different
// widgets comparable with == and gives every pixel full alpha, as InkBox expects.
QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel of exactly this colour (null when none).
QRect InkBox(const QImage& image, const QColor& color) {
    // Uniting a null rectangle with another yields the other, so the first match starts the box
    // and no match leaves it null. Matches at (3, 3) and (56, 26) give QRect(3, 3, 54, 24),
    // whatever gaps lie between them, so a dotted outline is measured as well as a solid one.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color.rgb()) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// A dialog-like parent with the button and a neighbour to press on, move to and focus.
struct Host {
    // Must stay the first member: the two children below are constructed with its address, and as
    // their parent it deletes them.
    QWidget window;
    CIconButton* button = new CIconButton(&window);
    QWidget* other = new QWidget(&window);

    // The default button covers x 10 to 89 of the window, which leaves a gap before the neighbour
    // at 120. A wider one can reach under the neighbour; that does not matter to the layout tests,
    // because Grab renders the button alone.
    explicit Host(QSize buttonSize = QSize(80, 30), const QString& caption = QString()) {
        window.resize(200, 100);
        button->setGeometry(QRect(QPoint(10, 10), buttonSize));
        button->setText(caption);
        other->setGeometry(120, 10, 60, 60);
        other->setFocusPolicy(Qt::StrongFocus);
        button->SetNormalBackColor(kNormalBack, false);
        button->SetNormalTextColor(kNormalText, false);
        button->SetHoverBackColor(kHoverBack, false);
        button->SetHoverTextColor(kHoverText, false);
    }

    // Hover needs an active window, so the mouse tests start here. The result is false when
    // activation times out, and callers wrap it in QVERIFY to stop before the later checks
    // mislead.
    bool ShowActive() {
        window.show();
        SetActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    QPoint Centre() const { return button->rect().center(); }
    // Pixel (1, 1) lies just inside the one-pixel edge and outside the centred content, so it
    // shows the back colour in every state.
    QColor Background() const { return Grab(button).pixelColor(1, 1); }
};

}  // namespace

class IconButtonTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void iconPlacement_data();
    void iconPlacement();
    void captionStartsRightOfIcon();
    void captionCentredAndOverflowsEvenly_data();
    void captionCentredAndOverflowsEvenly();
    void pressedShiftsContentByOnePixel();
    void statePixels_data();
    void statePixels();
    void activeIconWhileHotIdleAtRest();
    void nullActiveIconDrawsNothing();
    void disabledLooksGreyed();
    void focusRectangleInsetByThree();
    void repaintFlag_data();
    void repaintFlag();
    void coloursReadAtConstruction();
    void tipText();
    void accessibleNameFromCaptionOrTip_data();
    void accessibleNameFromCaptionOrTip();

    void noHoverWhileNoWindowIsActive();
    void noHoverForDragFromElsewhere();
    void hoverEnds_data();
    void hoverEnds();
    void dragOutKeepsThePress_data();
    void dragOutKeepsThePress();
    void doubleClickClicksTwice_data();
    void doubleClickClicksTwice();
};

void IconButtonTest::initTestCase() {
    IconButtonAccessible::Install();
    // Has to come before the first button is built, since a button copies its colours from the
    // palette in its constructor.
    QApplication::setPalette(TestPalette());
    // Unsmoothed text keeps every caption pixel at exactly the caption colour.
    QFont font = QApplication::font();
    // A size in pixels keeps text widths independent of the screen's resolution.
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    QApplication::setFont(font);
}

// Runs after every test function and data row, also after a failed one, so the palette that
// coloursReadAtConstruction changes cannot reach the next test.
void IconButtonTest::cleanup() {
    QApplication::setPalette(TestPalette());
    // Park the pointer away from where the next test's window will appear.
    QCursor::setPos(-1000, -1000);
}

void IconButtonTest::iconPlacement_data() {
    QTest::addColumn<QSize>("buttonSize");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QRect>("iconRect");

    // Icon 20 x 12; halves truncate.
    QTest::newRow("no caption: centred") << QSize(40, 30) << "" << false << QRect(10, 9, 20, 12);
    // The spare room is 41 - 20 = 21 across and 31 - 12 = 19 down. Halved and truncated that is 10
    // and 9, the same place as in the 40 x 30 button.
    QTest::newRow("no caption, odd room") << QSize(41, 31) << "" << false << QRect(10, 9, 20, 12);
    QTest::newRow("no caption, pressed") << QSize(40, 30) << "" << true << QRect(11, 10, 20, 12);
    // With a caption the icon's x is fixed at 3 whatever the width, while y is still centred: (31
    // - 12) / 2 = 9.
    QTest::newRow("caption: 3 px from left")
        << QSize(90, 31) << "Go" << false << QRect(3, 9, 20, 12);
    QTest::newRow("caption, pressed") << QSize(90, 31) << "Go" << true << QRect(4, 10, 20, 12);
}

void IconButtonTest::iconPlacement() {
    QFETCH(QSize, buttonSize);
    QFETCH(QString, caption);
    QFETCH(bool, pressed);
    QFETCH(QRect, iconRect);

    Host host(buttonSize, caption);
    host.button->SetIconPair(SolidIcon(kIconColor));
    // setDown gives the pressed look without a mouse or an active window, so the window can stay
    // hidden.
    host.button->setDown(pressed);
    QCOMPARE(InkBox(Grab(host.button), kIconColor), iconRect);
}

void IconButtonTest::captionStartsRightOfIcon() {
    // The caption of a button with a 20 px icon is centred in what lies right of x = 23,
    // so it looks exactly like a plain button 23 px narrower.
    Host withIcon(QSize(120, 30), "Start");
    withIcon.button->SetIconPair(SolidIcon(kIconColor));
    Host plain(QSize(97, 30), "Start");

    const QImage image = Grab(withIcon.button);
    // Without this check two buttons that both failed to draw their caption would compare equal.
    QVERIFY(!InkBox(image, kNormalText).isNull());
    // 23 is the 3 px margin plus the 20 px icon, and 120 - 23 = 97 is the plain button's width.
    // The crop works because a button at rest has no edge that would differ along the cut.
    QCOMPARE(image.copy(23, 0, 97, 30), Grab(plain.button));
}

void IconButtonTest::captionCentredAndOverflowsEvenly_data() {
    QTest::addColumn<int>("narrowMinusText");

    QTest::newRow("caption fits") << 10;
    QTest::newRow("caption fits, odd room") << 9;
    QTest::newRow("caption wider than button") << -24;
    // -23 / 2 is -11 in C++, where rounding down would give -12, so this row catches a button that
    // rounds the other way.
    QTest::newRow("caption wider by an odd count") << -23;
}

// Compares a narrow button with a cut-out of one that has 40 px to spare, where the caption starts
// at x = 20. With 10 px to spare the narrow caption starts at 5, so the cut begins at 20 - 5 = 15.
// With -24 it starts at -12, and the cut begins at 20 + 12 = 32.
void IconButtonTest::captionCentredAndOverflowsEvenly() {
    QFETCH(int, narrowMinusText);

    const QString caption = "Launch Program Group";
    // Measured with the application font, which the buttons must also draw with for the arithmetic
    // below to hold.
    const int textWidth = QFontMetrics(QApplication::font()).horizontalAdvance(caption);
    const int wide = textWidth + 40;
    const int narrow = textWidth + narrowMinusText;
    // The caption starts at half the spare room, truncated toward zero: a caption one pixel
    // too wide loses nothing on the left, and one three pixels too wide loses one there.
    const int shift = (wide - textWidth) / 2 - (narrow - textWidth) / 2;

    // A centred caption seen through a narrower button is the middle of the wider one,
    // with as much cut off on the left as on the right.
    Host wideHost(QSize(wide, 30), caption);
    Host narrowHost(QSize(narrow, 30), caption);
    const QImage narrowImage = Grab(narrowHost.button);
    QVERIFY(!InkBox(narrowImage, kNormalText).isNull());
    QCOMPARE(narrowImage, Grab(wideHost.button).copy(shift, 0, narrow, 30));
}

void IconButtonTest::pressedShiftsContentByOnePixel() {
    Host host(QSize(100, 30), "Run");
    host.button->SetIconPair(SolidIcon(kIconColor));
    // Same colours in both states, so only the position can differ.
    host.button->SetHoverBackColor(kNormalBack, false);
    // Pressed buttons draw in the hover colours, so without these two overrides the pictures would
    // differ in colour as well as position.
    host.button->SetHoverTextColor(kNormalText, false);

    const QImage atRest = Grab(host.button);
    host.button->setDown(true);
    const QImage pressed = Grab(host.button);

    QVERIFY(!InkBox(atRest, kNormalText).isNull());
    QCOMPARE(InkBox(pressed, kNormalText), InkBox(atRest, kNormalText).translated(1, 1));
    // Inside the sunken edge, everything is the resting picture moved right and down.
    QCOMPARE(pressed.copy(1, 1, 98, 28), atRest.copy(0, 0, 98, 28));
}

void IconButtonTest::statePixels_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("topRight");
    QTest::addColumn<QColor>("bottomLeft");
    QTest::addColumn<QColor>("bottomRight");
    QTest::addColumn<QColor>("beforeTopRight");
    // The two neighbouring pixels pin down which edge owns a shared corner. In the hover row the
    // top right corner is dark while the pixel before it is light, so the right edge covers the
    // end of the top edge; the bottom edge does the same to the left one.
    QTest::addColumn<QColor>("aboveBottomLeft");

    const QColor nb = kNormalBack;
    QTest::newRow("normal: no edge")
        << "normal" << nb << kNormalText << nb << nb << nb << nb << nb << nb;
    QTest::newRow("hover: raised edge") << "hover" << kHoverBack << kHoverText << kLight << kDark
                                        << kDark << kDark << kLight << kLight;
    QTest::newRow("pressed: sunken edge") << "pressed" << kHoverBack << kHoverText << kDark
                                          << kLight << kLight << kLight << kDark << kDark;
}

void IconButtonTest::statePixels() {
    QFETCH(QString, state);
    QFETCH(QColor, back);
    QFETCH(QColor, text);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, topRight);
    QFETCH(QColor, bottomLeft);
    QFETCH(QColor, bottomRight);
    QFETCH(QColor, beforeTopRight);
    QFETCH(QColor, aboveBottomLeft);

    Host host(QSize(80, 30), "Edit");
    QVERIFY(host.ShowActive());
    // The pressed state also starts with this move, so the button is hot before the press, as it
    // would be with a real mouse.
    if (state != "normal") {
        QTest::mouseMove(host.button, host.Centre());
    }
    if (state == "pressed") {
        QTest::mousePress(host.button, Qt::LeftButton, {}, host.Centre());
        QVERIFY(host.button->isDown());
    }

    const QImage image = Grab(host.button);
    // Looking for the other state's text colour as well shows that the caption was drawn once, in
    // one colour.
    const QColor otherText = text == kNormalText ? kHoverText : kNormalText;
    QCOMPARE(image.pixelColor(1, 1), back);
    QVERIFY(!InkBox(image, text).isNull());
    QVERIFY(InkBox(image, otherText).isNull());
    QCOMPARE(image.pixelColor(0, 0), topLeft);
    // The button is 80 x 30, so its last column is 79 and its last row 29.
    QCOMPARE(image.pixelColor(79, 0), topRight);
    QCOMPARE(image.pixelColor(0, 29), bottomLeft);
    QCOMPARE(image.pixelColor(79, 29), bottomRight);
    QCOMPARE(image.pixelColor(78, 0), beforeTopRight);
    QCOMPARE(image.pixelColor(0, 28), aboveBottomLeft);
    QCOMPARE(image.pixelColor(40, 0), topLeft);       // top edge
    QCOMPARE(image.pixelColor(0, 15), topLeft);       // left edge
    QCOMPARE(image.pixelColor(79, 15), bottomRight);  // right edge
    QCOMPARE(image.pixelColor(40, 29), bottomRight);  // bottom edge

    if (state == "pressed") {
        // Ends the press, so that no held button carries over into the next row.
        QTest::mouseRelease(host.button, Qt::LeftButton, {}, host.Centre());
    }
}

void IconButtonTest::activeIconWhileHotIdleAtRest() {
    Host host(QSize(40, 30));
    // The first icon is for the hot button and the second for the idle one.
    host.button->SetIconPair(SolidIcon(kIconColor), SolidIcon(kIdleIconColor));

    QImage image = Grab(host.button);
    QVERIFY(InkBox(image, kIconColor).isNull());
    QCOMPARE(InkBox(image, kIdleIconColor), QRect(10, 9, 20, 12));

    // Being down is enough to make the button hot; no pointer is over it here. The active icon is
    // also shifted by the press, from (10, 9) to (11, 10).
    host.button->setDown(true);
    image = Grab(host.button);
    QVERIFY(InkBox(image, kIdleIconColor).isNull());
    QCOMPARE(InkBox(image, kIconColor), QRect(11, 10, 20, 12));
}

void IconButtonTest::nullActiveIconDrawsNothing() {
    Host withIcons(QSize(90, 30), "Go");
    withIcons.button->SetIconPair(SolidIcon(kIconColor));
    // An unknown resource number loads nothing, which takes the icon away again.
    withIcons.button->LoadIconPair(999999, 0);
    Host plain(QSize(90, 30), "Go");
    // Equal pictures prove two things at once: no icon is drawn, and the caption is centred over
    // all 90 px instead of the 67 px right of an icon.
    QCOMPARE(Grab(withIcons.button), Grab(plain.button));

    // An idle icon alone is not drawn either, and the caption keeps the whole width.
    withIcons.button->SetIconPair(QIcon(), SolidIcon(kIdleIconColor));
    QCOMPARE(Grab(withIcons.button), Grab(plain.button));
}

void IconButtonTest::disabledLooksGreyed() {
    Host host(QSize(100, 30), "Run");
    host.button->SetIconPair(SolidIcon(kIconColor));
    host.button->setEnabled(false);

    // The searches below for the caption's strokes start at x = 23, leaving 100 - 23 = 77 px, so
    // that grey or light pixels of the disabled icon are not taken for text.
    const QImage image = Grab(host.button);
    QVERIFY(InkBox(image, kIconColor).isNull());
    QVERIFY(InkBox(image, kNormalText).isNull());
    // The embossed caption: dark strokes with light ones one pixel down and right.
    const QRect dark = InkBox(image.copy(23, 0, 77, 30), kDark);
    QVERIFY(!dark.isNull());
    // Only the lower right corners are compared. There the light copy sticks out one pixel past
    // the dark one, so neither can hide the other, whereas at the upper left dark strokes may
    // cover light ones.
    QCOMPARE(InkBox(image.copy(23, 0, 77, 30), kLight).bottomRight(),
             dark.bottomRight() + QPoint(1, 1));
}

// The button has no caption, so any pixel in the text colour belongs to the focus rectangle. An
// inset of 3 on each side of 60 x 30 leaves 54 x 24.
void IconButtonTest::focusRectangleInsetByThree() {
    Host host(QSize(60, 30));
    QVERIFY(host.ShowActive());
    const QColor dots = kNormalText;
    // Showing the window may already have given the button the focus, so it is moved away before
    // checking that nothing is drawn.
    host.other->setFocus();
    QVERIFY(InkBox(Grab(host.button), dots).isNull());

    host.button->setFocus();
    QVERIFY(host.button->hasFocus());
    QCOMPARE(InkBox(Grab(host.button), dots), QRect(3, 3, 54, 24));
}

void IconButtonTest::repaintFlag_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("repaint");

    // The position in this list is the op number, which repaintFlag uses as an index into its own
    // list of calls. Both lists and the loop bound of 8 have to change together, or rows run a
    // call other than the one they name.
    const char* names[] = {"SetNormalBackColor",  "SetNormalTextColor",   "SetHoverBackColor",
                           "SetHoverTextColor",   "ResetNormalBackColor", "ResetNormalTextColor",
                           "ResetHoverBackColor", "ResetHoverTextColor"};
    for (int op = 0; op < 8; ++op) {
        for (bool repaint : {true, false}) {
            QTest::addRow("%s(%s)", names[op], repaint ? "true" : "false") << op << repaint;
        }
    }
}

void IconButtonTest::repaintFlag() {
    QFETCH(int, op);
    QFETCH(bool, repaint);

    Host host;
    QVERIFY(host.ShowActive());
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    PaintCounter buttonPaints(host.button);
    PaintCounter otherPaints(host.other);
    // Delivers paints still pending from showing the window, so they are not counted against the
    // call under test.
    QCoreApplication::processEvents();
    buttonPaints.count = 0;

    CIconButton& b = *host.button;
    const std::function<void()> ops[] = {
        [&] { b.SetNormalBackColor(QColor(1, 2, 3), repaint); },
        [&] { b.SetNormalTextColor(QColor(1, 2, 3), repaint); },
        [&] { b.SetHoverBackColor(QColor(1, 2, 3), repaint); },
        [&] { b.SetHoverTextColor(QColor(1, 2, 3), repaint); },
        [&] { b.ResetNormalBackColor(repaint); },
        [&] { b.ResetNormalTextColor(repaint); },
        [&] { b.ResetHoverBackColor(repaint); },
        [&] { b.ResetHoverTextColor(repaint); },
    };
    // The hover calls must follow the flag too, although the button is at rest and looks the same
    // afterwards.
    ops[op]();
    // The neighbour's repaint goes out in the same window update as any pending one of the
    // button, so once the neighbour has painted, the button would have too.
    otherPaints.count = 0;
    host.other->update();
    QTRY_VERIFY(otherPaints.count > 0);
    // Compares whether a paint came, not how many, since updates may be merged or split by the
    // platform.
    QCOMPARE(buttonPaints.count > 0, repaint);
}

void IconButtonTest::coloursReadAtConstruction() {
    CIconButton button;
    QCOMPARE(button.GetNormalBackColor(), kFace);
    QCOMPARE(button.GetHoverBackColor(), kFace);
    QCOMPARE(button.GetNormalTextColor(), kFaceText);
    QCOMPARE(button.GetHoverTextColor(), kFaceText);

    // The new palette comes after construction, so the existing button must keep the colours it
    // copied, both in its getters and in what it paints.
    QPalette changed = TestPalette();
    changed.setColor(QPalette::Button, QColor(1, 1, 1));
    changed.setColor(QPalette::ButtonText, QColor(2, 2, 2));
    QApplication::setPalette(changed);
    QCOMPARE(button.GetNormalBackColor(), kFace);
    QCOMPARE(button.GetHoverTextColor(), kFaceText);
    QCOMPARE(Grab(&button).pixelColor(1, 1), kFace);

    // A reset reads the colours of its own moment.
    button.ResetNormalBackColor(0);
    button.ResetHoverTextColor(0);
    QCOMPARE(button.GetNormalBackColor(), QColor(1, 1, 1));
    QCOMPARE(button.GetHoverTextColor(), QColor(2, 2, 2));
    // A reset touches its own colour alone: the hover back colour was not reset and still has the
    // value from construction.
    QCOMPARE(button.GetHoverBackColor(), kFace);
}

void IconButtonTest::tipText() {
    CIconButton button;
    button.SetTipText(7, true);
    QCOMPARE(button.toolTip(), QString("Edit Program Group"));
    // A number without text changes nothing, not even the activation.
    button.SetTipText(5, false);
    // Had the call switched the tip off, toolTip() would be empty here, as it is after the next
    // call.
    QCOMPARE(button.toolTip(), QString("Edit Program Group"));
    button.SetTipText(QString("Accept"), false);
    // An inactive tip leaves the widget's toolTip() empty, even though text was given.
    QCOMPARE(button.toolTip(), QString());
    button.SetTipText(QString("Accept"), true);
    QCOMPARE(button.toolTip(), QString("Accept"));
}

void IconButtonTest::accessibleNameFromCaptionOrTip_data() {
    QTest::addColumn<QString>("caption");
    // The caption column goes to the constructor and this one to setText, so rows where they
    // differ test a name that has to change later.
    QTest::addColumn<QString>("laterCaption");  // set after the tip, as a renamed group's
    QTest::addColumn<int>("activate");
    QTest::addColumn<QString>("name");
    const QString tip("Launch Program Group");
    QTest::newRow("icon only, tip on") << QString() << QString() << 1 << tip;
    // Switching the tip off stops it from popping up, but an icon-only button would have no name
    // without it, so the name stays.
    QTest::newRow("icon only, tip off") << QString() << QString() << 0 << tip;
    QTest::newRow("caption wins") << QString("&Work") << QString("&Work") << 1 << "Work";
    // A single ampersand marks a shortcut letter and is dropped from the name, while a doubled one
    // stands for one real ampersand.
    QTest::newRow("doubled ampersand") << QString("R&&D") << QString("R&&D") << 1 << "R&D";
    QTest::newRow("caption emptied later") << QString("Office") << QString() << 1 << tip;
    QTest::newRow("caption given later") << QString() << QString("Office") << 1 << "Office";
}

void IconButtonTest::accessibleNameFromCaptionOrTip() {
    QFETCH(QString, caption);
    QFETCH(QString, laterCaption);
    QFETCH(int, activate);
    QFETCH(QString, name);
    QWidget window;
    auto* button = new CIconButton(caption, &window);
    button->LoadIconPair(132, 0);
    button->SetTipText(8, activate);
    // Comes after the tip on purpose: a name settled when the tip was given would be out of date
    // by now.
    button->setText(laterCaption);
    // What assistive technology is told, not the widget properties behind it.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    // Qt's accessibility cache owns the interface, so it is not deleted here.
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The description is the tip text in every row, also when a caption supplies the name or the
    // tip is off.
    QCOMPARE(iface->text(QAccessible::Description), QString("Launch Program Group"));

    // Its press action clicks it, as a screen reader's "activate" does.
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    // No events are processed in between, so the action has to click at once and not through a
    // timer.
    QCOMPARE(clicked.count(), 1);
}

void IconButtonTest::noHoverWhileNoWindowIsActive() {
    Host host;
    QVERIFY(host.ShowActive());
    SetActiveWindow(nullptr);
    // Deactivation may arrive late, and a move sent before it would still light the button up.
    QTRY_VERIFY(QApplication::activeWindow() == nullptr);

    QTest::mouseMove(host.button, host.Centre());
    QCOMPARE(host.Background(), kNormalBack);

    // The same move lights it up once the window is active again.
    SetActiveWindow(&host.window);
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    // One pixel further than the last move, so that it counts as a new movement.
    QTest::mouseMove(host.button, host.Centre() + QPoint(1, 0));
    QCOMPARE(host.Background(), kHoverBack);
}

void IconButtonTest::noHoverForDragFromElsewhere() {
    Host host;
    QVERIFY(host.ShowActive());
    QSignalSpy clicks(host.button, &QAbstractButton::clicked);

    QTest::mouseMove(host.other, QPoint(5, 5));
    // The press belongs to the neighbour, and the button stays held during the moves that follow.
    QTest::mousePress(host.other, Qt::LeftButton, {}, QPoint(5, 5));
    // Moves with the button held, as the pointer reaches the icon button.
    QTest::mouseMove(host.button, host.Centre());
    // The first move covers arriving over the button and this one moving on within it; neither may
    // start hover or a press.
    QTest::mouseMove(host.button, host.Centre() + QPoint(2, 0));
    QCOMPARE(host.Background(), kNormalBack);
    QVERIFY(!host.button->isDown());
    QTest::mouseRelease(host.other, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks.count(), 0);
}

void IconButtonTest::hoverEnds_data() {
    QTest::addColumn<bool>("byFocus");
    QTest::newRow("pointer moves to a neighbour") << false;
    QTest::newRow("focus goes to a neighbour") << true;
}

void IconButtonTest::hoverEnds() {
    QFETCH(bool, byFocus);

    Host host;
    QVERIFY(host.ShowActive());
    // The button needs the focus first, otherwise the focus row would have nothing to take away.
    host.button->setFocus();
    QTest::mouseMove(host.button, host.Centre());
    QCOMPARE(host.Background(), kHoverBack);

    if (byFocus) {
        // The pointer is still over the button, so losing the focus must end hover by itself.
        host.other->setFocus();
        QVERIFY(!host.button->hasFocus());
    } else {
        QTest::mouseMove(host.other, QPoint(5, 5));
    }
    QCOMPARE(host.Background(), kNormalBack);
}

void IconButtonTest::dragOutKeepsThePress_data() {
    QTest::addColumn<bool>("comeBack");
    QTest::addColumn<int>("clicks");
    QTest::newRow("released outside") << false << 0;
    QTest::newRow("dragged back and released") << true << 1;
}

void IconButtonTest::dragOutKeepsThePress() {
    QFETCH(bool, comeBack);
    QFETCH(int, clicks);

    Host host;
    QVERIFY(host.ShowActive());
    QSignalSpy clicked(host.button, &QAbstractButton::clicked);
    QTest::mouseMove(host.button, host.Centre());
    QTest::mousePress(host.button, Qt::LeftButton, {}, host.Centre());
    QVERIFY(host.button->isDown());

    // In the button's coordinates this is x = 100, or 110 in the window, which falls in the gap
    // between the button's end at 90 and the neighbour at 120. The move is still sent to the
    // button, because it holds the press.
    const QPoint outside(host.button->width() + 20, 5);
    QTest::mouseMove(host.button, outside);
    // Outside, the button looks as if at rest and is no longer down, yet the press is remembered
    // until the release.
    QCOMPARE(host.Background(), kNormalBack);
    QVERIFY(!host.button->isDown());

    QPoint releaseAt = outside;
    if (comeBack) {
        releaseAt = host.Centre();
        QTest::mouseMove(host.button, releaseAt);
        // The press is still alive: back over the button it shows sunken again.
        QVERIFY(host.button->isDown());
        QCOMPARE(Grab(host.button).pixelColor(0, 0), kDark);
    }
    // The place of the release decides: over the button it completes the click, outside it drops
    // the press.
    QTest::mouseRelease(host.button, Qt::LeftButton, {}, releaseAt);
    QCOMPARE(clicked.count(), clicks);
}

void IconButtonTest::doubleClickClicksTwice_data() {
    QTest::addColumn<bool>("throughWindow");
    QTest::newRow("widget events") << false;
    QTest::newRow("window system events") << true;
}

// In a double click the second press arrives as a double-click event, so a button that ignored
// that event would click once. Both routes must give two clicks.
void IconButtonTest::doubleClickClicksTwice() {
    QFETCH(bool, throughWindow);

    Host host;
    QVERIFY(host.ShowActive());
    QSignalSpy clicked(host.button, &QAbstractButton::clicked);
    const QPoint at = host.Centre();
    if (throughWindow) {
        // Press, release, press, release at once: the window system makes the second press
        // a double click.
        QTest::mouseDClick(host.window.windowHandle(), Qt::LeftButton, {},
                           host.button->mapTo(&host.window, at));
    } else {
        // Sent straight to the widget one by one: press and release make the first click, then the
        // double-click event stands in for the second press and needs its own release to make the
        // second.
        QTest::mouseClick(host.button, Qt::LeftButton, {}, at);
        QTest::mouseDClick(host.button, Qt::LeftButton, {}, at);
        QTest::mouseRelease(host.button, Qt::LeftButton, {}, at);
    }
    QCOMPARE(clicked.count(), 2);
}

QTEST_MAIN(IconButtonTest)
#include "IconButtonTest.moc"
