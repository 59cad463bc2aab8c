/*
 * Renders CColorLabel widgets into images and checks single pixels to see which text and
 * background colours they paint. A palette with known colours is set for the whole application
 * before the first test and again after each one, so a test may replace it. The data functions
 * supply the rows that the tests of the same name fetch. The repaint test differs: it shows a real
 * window and counts paint events.
 */
#include <QApplication>
#include <QPalette>
#include <QTest>

#include "CColorLabel.h"
#include "PaintCounter.h"

namespace {

const QColor kFace(192, 192, 192);
const QColor kFaceText(10, 20, 30);

// The four roles get four different colours, so a pixel's colour tells which role it was painted
// from.
QPalette TestPalette() {
    QPalette pal;
    pal.setColor(QPalette::Button, kFace);
    pal.setColor(QPalette::ButtonText, kFaceText);
    pal.setColor(QPalette::Window, QColor(70, 80, 90));
    pal.setColor(QPalette::WindowText, QColor(100, 110, 120));
    return pal;
}

QImage Grab(QWidget* widget) {
    // RGB32 pixels read back with full alpha, as QColor::rgb() gives it, so the two can be
    // compared directly.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Only an exact match counts; a blend of text and background colour is not found.
bool Contains(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color.rgb()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

class ColorLabelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { QApplication::setPalette(TestPalette()); }

    void paintsItsColours_data();
    void paintsItsColours();
    void systemColourTakenAtTheCall();
    void everySetRepaints_data();
    void everySetRepaints();
};

void ColorLabelTest::initTestCase() {
    QApplication::setPalette(TestPalette());
    QFont font = QApplication::font();
    font.setPixelSize(13);
    // Smoothed glyph edges would be mixed with the background, and Contains might then find no
    // pixel in the pure text colour.
    font.setStyleStrategy(QFont::NoAntialias);
    QApplication::setFont(font);
}

void ColorLabelTest::paintsItsColours_data() {
    QTest::addColumn<bool>("setColours");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("expectedText");
    QTest::addColumn<QColor>("expectedBack");

    // With setColours false the setters are not called, so the two invalid colours never reach the
    // label.
    QTest::newRow("never set: button colours")
        << false << QColor() << QColor() << kFaceText << kFace;
    QTest::newRow("both set") << true << QColor(255, 0, 0) << QColor(0, 0, 255) << QColor(255, 0, 0)
                              << QColor(0, 0, 255);
    QTest::newRow("white is a colour") << true << QColor(0, 128, 0) << QColor(255, 255, 255)
                                       << QColor(0, 128, 0) << QColor(255, 255, 255);
    QTest::newRow("system text") << true << CColorLabel::kSystemColor << QColor(0, 0, 255)
                                 << kFaceText << QColor(0, 0, 255);
    QTest::newRow("system back") << true << QColor(255, 0, 0) << CColorLabel::kSystemColor
                                 << QColor(255, 0, 0) << kFace;
}

void ColorLabelTest::paintsItsColours() {
    QFETCH(bool, setColours);
    QFETCH(QColor, text);
    QFETCH(QColor, back);
    QFETCH(QColor, expectedText);
    QFETCH(QColor, expectedBack);

    QWidget window;
    CColorLabel label("07:30", &window);
    label.setGeometry(5, 5, 80, 24);
    if (setColours) {
        label.SetLabelTextColor(text);
        label.SetLabelBackColor(back);
    }
    const QImage image = Grab(&label);
    QCOMPARE(image.pixelColor(0, 0), expectedBack);
    // The label is 80 by 24, so this is its last pixel; with (0, 0) it shows that the background
    // reaches opposite corners.
    QCOMPARE(image.pixelColor(79, 23), expectedBack);
    QVERIFY(Contains(image, expectedText));
    // Neither the window's own colours nor the defaults leak through.
    QVERIFY(!Contains(image, QColor(70, 80, 90)));
    QVERIFY(!Contains(image, QColor(100, 110, 120)));
}

void ColorLabelTest::systemColourTakenAtTheCall() {
    CColorLabel label("12:00");
    label.resize(80, 24);
    QPalette first = TestPalette();
    first.setColor(QPalette::Button, QColor(1, 2, 3));
    first.setColor(QPalette::ButtonText, QColor(200, 0, 0));
    QApplication::setPalette(first);
    // The first palette is in force during both calls, so kSystemColor must turn into its colours
    // here.
    label.SetLabelBackColor(CColorLabel::kSystemColor);
    label.SetLabelTextColor(CColorLabel::kSystemColor);

    QPalette later = TestPalette();
    later.setColor(QPalette::Button, QColor(4, 5, 6));
    later.setColor(QPalette::ButtonText, QColor(0, 200, 0));
    // The label must ignore this change: it still paints (1, 2, 3), not (4, 5, 6).
    QApplication::setPalette(later);

    const QImage image = Grab(&label);
    QCOMPARE(image.pixelColor(0, 0), QColor(1, 2, 3));
    QVERIFY(Contains(image, QColor(200, 0, 0)));
    QVERIFY(!Contains(image, QColor(0, 200, 0)));
}

void ColorLabelTest::everySetRepaints_data() {
    QTest::addColumn<bool>("back");
    QTest::newRow("text colour") << false;
    QTest::newRow("background colour") << true;
}

void ColorLabelTest::everySetRepaints() {
    QFETCH(bool, back);

    QWidget window;
    window.resize(120, 40);
    CColorLabel label("12:00", &window);
    label.setGeometry(5, 5, 80, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCounter paints(&label);
    for (int round = 0; round < 2; ++round) {
        // The same colour both times: the second call must still show up.
        paints.count = 0;
        if (back) {
            label.SetLabelBackColor(QColor(9, 9, 9));
        } else {
            label.SetLabelTextColor(QColor(9, 9, 9));
        }
        // The paint may come some time after the setter returns, so this runs the event loop until
        // the count rises or the wait times out.
        QTRY_VERIFY(paints.count > 0);
    }
}

QTEST_MAIN(ColorLabelTest)
#include "ColorLabelTest.moc"
