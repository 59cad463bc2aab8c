#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "CVelkorDlg.h"
#include "FakeServices.h"
#include "GroupIcons.h"
#include "ResourceMap.h"
#include "VelkorController.h"

// Runs with QT_SCALE_FACTOR=2: every picture is drawn from one made for twice its size,
// and layout sizes stay what they are at scale 1.

namespace {

constexpr qreal kScale = 2.0;

// The icon painted into a logical rectangle of its own size on a 2x image, as a button
// paints it, and the doubled picture it should come from.
QImage PaintedAtScale2(const QIcon& icon, QSize own) {
    QImage image(own * kScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), own));
    painter.end();
    image.setDevicePixelRatio(1.0);
    return image;
}

QImage DoubledPicture(const QString& path) {
    QString doubled = path;
    doubled.replace(QLatin1String(".png"), QLatin1String("@2x.png"));
    // Compared pixel for pixel; the reader would mark an "@2x" file as ratio 2.
    QImage image = QImage(doubled).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    return image;
}

}  // namespace

class HighResolutionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void iconsDrawFromDoubledPictures_data();
    void iconsDrawFromDoubledPictures();
    void buttonShowsTheDoubledPicture();
    void bitmapHasTwiceItsPixels();
    void windowKeepsItsLayoutSize();
};

void HighResolutionTest::initTestCase() {
    QVERIFY2(qFuzzyCompare(qApp->devicePixelRatio(), kScale), "run with QT_SCALE_FACTOR=2");
}

void HighResolutionTest::iconsDrawFromDoubledPictures_data() {
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("own");
    // The program's own pictures, with the small drawing of the program icon.
    for (unsigned id : {128u, 130u, 131u, 132u, 133u, 224u, 227u}) {
        QTest::addRow("icon %u", id)
            << id << QStringLiteral(":/icons/%1.png").arg(id) << QSize(32, 32);
    }
    QTest::addRow("icon 128 small")
        << 128u << QStringLiteral(":/icons/128-16.png") << QSize(16, 16);
    // The whole catalogue, 0 to 50.
    for (int n = 0; n <= 50; ++n) {
        const unsigned id = GetGroupIconId(n);
        QTest::addRow("catalogue %d", n)
            << id << QStringLiteral(":/icons/%1.png").arg(id) << QSize(32, 32);
    }
}

void HighResolutionTest::iconsDrawFromDoubledPictures() {
    QFETCH(unsigned, id);
    QFETCH(QString, file);
    QFETCH(QSize, own);
    const QIcon icon = LoadVelkorIcon(id);
    QVERIFY(!icon.isNull());
    // Layout sees the own sizes only, so buttons place the icon as at scale 1.
    QVERIFY(icon.availableSizes().contains(own));
    QVERIFY2(!icon.availableSizes().contains(QSize(64, 64)), "doubled pictures offered as sizes");
    QCOMPARE(icon.actualSize(QSize(256, 256)), QSize(32, 32));

    const QPixmap drawn = icon.pixmap(own, kScale);
    QCOMPARE(drawn.devicePixelRatio(), kScale);
    QCOMPARE(drawn.size(), own * kScale);

    const QImage doubled = DoubledPicture(file);
    QCOMPARE(doubled.size(), own * kScale);
    // Painted one device pixel for one picture pixel: nothing was scaled up.
    QCOMPARE(PaintedAtScale2(icon, own), doubled);
}

void HighResolutionTest::buttonShowsTheDoubledPicture() {
    // A start button as the main window has it: icon only, centred.
    QWidget window;
    auto* button = new CIconButton(&window);
    button->setGeometry(0, 0, 58, 39);
    button->LoadIconPair(132, 0);
    const QImage shot =
        button->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shot.size(), QSize(116, 78));

    QImage expected(64, 64, QImage::Format_ARGB32_Premultiplied);
    expected.fill(button->GetNormalBackColor());
    QPainter painter(&expected);
    painter.drawImage(0, 0, DoubledPicture(QStringLiteral(":/icons/132.png")));
    painter.end();
    // The icon's layout place is ((58 - 32) / 2, (39 - 32) / 2), in screen pixels twice that.
    QImage drawn = shot.copy(26, 6, 64, 64);
    drawn.setDevicePixelRatio(1.0);
    QCOMPARE(drawn, expected);
}

void HighResolutionTest::bitmapHasTwiceItsPixels() {
    const QPixmap picture = LoadVelkorBitmap(222);
    QCOMPARE(picture.devicePixelRatio(), kScale);
    QCOMPARE(picture.size(), QSize(72, 98));
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(36, 49));
}

void HighResolutionTest::windowKeepsItsLayoutSize() {
    FakeServices services;
    VelkorController ctl(services.clock, services.wake, services.shell, services.sound,
                         services.autostart);
    CVelkorDlg dlg(ctl, services.area, services.opener, services.chooser);
    if (QFontInfo(dlg.font()).family() != QLatin1String("DejaVu Sans") ||
        !qFuzzyCompare(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0)) {
        QSKIP("needs DejaVu Sans at 96 dpi");
    }
    // Dialog units come from the font in layout pixels: the same numbers as at scale 1,
    // drawn with four screen pixels each.
    QCOMPARE(dlg.size(), QSize(312, 205));
    QCOMPARE(dlg.LaunchButton(4).geometry(), QRect(252, 166, 58, 39));
    const QPixmap shot = dlg.grab();
    QCOMPARE(shot.size(), QSize(624, 410));
}

QTEST_MAIN(HighResolutionTest)
#include "HighResolutionTest.moc"
