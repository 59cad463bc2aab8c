/*
 * Checks the program's built-in pictures, menu and strings through the functions that load them by
 * number. The catalogue tests first pin which icon each catalogue number gives. Later tests load
 * those icons, look into their pixels and compare them with one another. Further tests ask for
 * numbers that must give nothing, since a number counts only for its own kind of resource. The
 * last test checks no fixed result: on request it draws the icons on one sheet. No state passes
 * between the tests, so each can be run alone.
 */
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "GroupIcons.h"
#include "MenuResource.h"
#include "ResourceMap.h"
#include "StringTable.h"

namespace {

// The pictures shown on buttons besides the catalogue. The tray's picture is the
// program's icon again, so it is left out of the comparison of pictures.
constexpr unsigned kButtonIcons[] = {128, 130, 131, 132, 227};

// One fixed pixel format, because QImage's comparison also looks at the format: two equal pictures
// kept in different formats would pass as distinct.
QImage ImageOf(const QIcon& icon, int size) {
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Stops at the first pixel with an alpha above 0. A null image has no rows, so it counts as having
// nothing visible.
bool HasVisiblePixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Qt Test runs the slots in the order declared here. A slot ending in _data fills a table, and the
// slot of the same name then runs once for each row.
class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void catalogueNumberToIcon_data();
    void catalogueNumberToIcon();
    void catalogueIsDistinctAndSkipsRetiredIcons();
    void iconHasItsImages_data();
    void iconHasItsImages();
    void picturesAreDistinct();
    void unknownNumbersGiveNothing_data();
    void unknownNumbersGiveNothing();
    void aboutBitmap();
    void trayMenu();
    void unknownMenuIsNull();
    void stringTable_data();
    void stringTable();
    void contactSheet();
};

void ResourcesTest::catalogueNumberToIcon_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<unsigned>("id");
    // Samples both ends, the irregular numbers and their neighbours. Number n mostly gives icon
    // 162 + n, so 8 gives 170 and 10 gives 172. The exceptions are 0 (133), 9 (214), 20 (215) and
    // 39 (218). Numbers outside the catalogue, such as 51 and -1, give 0, which means no icon.
    const std::pair<int, unsigned> cases[] = {
        {0, 133},  {1, 163},  {8, 170},  {9, 214},  {10, 172}, {19, 181}, {20, 215}, {21, 183},
        {38, 200}, {39, 218}, {40, 202}, {50, 212}, {51, 0},   {-1, 0},   {70, 0},   {INT_MIN, 0}};
    for (const auto& [number, id] : cases) {
        QTest::addRow("%d", number) << number << id;
    }
}

void ResourcesTest::catalogueNumberToIcon() {
    QFETCH(int, number);
    QFETCH(unsigned, id);
    QCOMPARE(GetGroupIconId(number), id);
}

void ResourcesTest::catalogueIsDistinctAndSkipsRetiredIcons() {
    std::set<unsigned> seen;
    for (int n = kGroupIconFirst; n <= kGroupIconLast; ++n) {
        const unsigned id = GetGroupIconId(n);
        QVERIFY2(id != 0, qPrintable(QString::number(n)));
        // insert() reports false in its second value when the icon is already in the set, so the
        // test stops at the first number that repeats one.
        QVERIFY2(seen.insert(id).second, qPrintable(QStringLiteral("icon %1 used twice").arg(id)));
        // The three icons that 162 + n would give for 9, 20 and 39. Those numbers have
        // replacements, so the old ones must not come back.
        QVERIFY2(id != 171 && id != 182 && id != 201, qPrintable(QString::number(n)));
    }
    // The loop takes its limits from the constants, so this count is what notices a catalogue that
    // grew or shrank.
    QCOMPARE(seen.size(), size_t{51});
}

void ResourcesTest::iconHasItsImages_data() {
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<bool>("bSmall");
    for (int n = kGroupIconFirst; n <= kGroupIconLast; ++n) {
        QTest::addRow("catalogue %d (icon %u)", n, GetGroupIconId(n)) << GetGroupIconId(n) << false;
    }
    // Of the icons listed, only this one and the tray's must have a 16 x 16 image besides the 32 x
    // 32 one.
    QTest::addRow("program 128") << 128u << true;
    QTest::addRow("ok 130") << 130u << false;
    QTest::addRow("delete 131") << 131u << false;
    QTest::addRow("start 132") << 132u << false;
    QTest::addRow("tray 224") << 224u << true;
    QTest::addRow("document 227") << 227u << false;
}

void ResourcesTest::iconHasItsImages() {
    QFETCH(unsigned, id);
    QFETCH(bool, bSmall);

    const QIcon icon = LoadVelkorIcon(id);
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY2(sizes.contains(QSize(32, 32)), "no 32 x 32 image");
    // Checked in both directions: a small image must be there where bSmall is true and must be
    // absent where it is false.
    QCOMPARE(sizes.contains(QSize(16, 16)), bSmall);

    // Each image must be a picture, not an empty square.
    const QImage big = ImageOf(icon, 32);
    QCOMPARE(big.size(), QSize(32, 32));
    QVERIFY(HasVisiblePixels(big));
    // Asked only where the small image exists, as a QIcon may answer a 16 x 16 request by scaling
    // a larger image down.
    if (bSmall) {
        const QImage small = ImageOf(icon, 16);
        QCOMPARE(small.size(), QSize(16, 16));
        QVERIFY(HasVisiblePixels(small));
    }
}

void ResourcesTest::picturesAreDistinct() {
    // The icon picker shows the whole catalogue at once, and the group editor
    // shows catalogue icons next to the button pictures: no two may look alike.
    std::vector<unsigned> ids;
    for (int n = kGroupIconFirst; n <= kGroupIconLast; ++n) {
        ids.push_back(GetGroupIconId(n));
    }
    ids.insert(ids.end(), std::begin(kButtonIcons), std::end(kButtonIcons));

    std::vector<QImage> images;
    for (unsigned id : ids) {
        images.push_back(ImageOf(LoadVelkorIcon(id), 32));
    }
    // images[i] belongs to ids[i], so the message can name both icons. Starting j at i + 1
    // compares each pair once and no picture with itself: 51 catalogue icons and 5 button icons
    // make 1540 pairs.
    for (size_t i = 0; i < images.size(); ++i) {
        for (size_t j = i + 1; j < images.size(); ++j) {
            QVERIFY2(images[i] != images[j],
                     qPrintable(QStringLiteral("icons %1 and %2 are the same picture")
                                    .arg(ids[i])
                                    .arg(ids[j])));
        }
    }
}

void ResourcesTest::unknownNumbersGiveNothing_data() {
    QTest::addColumn<unsigned>("id");
    // The gaps of the catalogue, the numbers next to real icons, and numbers
    // that belong to other kinds of resources (menu, bitmap, dialogs).
    for (unsigned id : {0u, 1u, 127u, 129u, 134u, 162u, 171u, 182u, 201u, 213u, 216u, 222u, 223u,
                        225u, 226u, 228u}) {
        QTest::addRow("%u", id) << id;
    }
}

void ResourcesTest::unknownNumbersGiveNothing() {
    QFETCH(unsigned, id);
    QVERIFY(LoadVelkorIcon(id).isNull());
}

void ResourcesTest::aboutBitmap() {
    const QPixmap bitmap = LoadVelkorBitmap(222);
    QCOMPARE(bitmap.size(), QSize(36, 49));
    QVERIFY(HasVisiblePixels(bitmap.toImage()));
    // 221 is the number just below the bitmap, and 128 is an icon's number: neither may be found
    // as a bitmap.
    QVERIFY(LoadVelkorBitmap(221).isNull());
    QVERIFY(LoadVelkorBitmap(128).isNull());
}

void ResourcesTest::trayMenu() {
    const MenuResource menu = LoadVelkorMenu(kTrayMenuId);
    // A failed QCOMPARE returns from the test, so the two size checks must stay ahead of front()
    // and the indexing below.
    QCOMPARE(menu.popups.size(), size_t{1});
    const MenuResource::Popup& popup = menu.popups.front();
    QCOMPARE(popup.strName, QStringLiteral("TRAY_MENU"));
    QCOMPARE(popup.items.size(), size_t{4});

    // Item 0 is the one the tray makes the default (left click), so order matters.
    QCOMPARE(popup.items[0].nCommand, 40001u);
    QCOMPARE(popup.items[0].strText, QStringLiteral("&Show Program Velkor"));
    QCOMPARE(popup.items[1].nCommand, 1027u);
    QCOMPARE(popup.items[1].strText, QStringLiteral("&Info about..."));
    QVERIFY(popup.items[2].isSeparator());
    QCOMPARE(popup.items[3].nCommand, 40003u);
    QCOMPARE(popup.items[3].strText, QStringLiteral("&Exit"));
    for (int i : {0, 1, 3}) {
        QVERIFY(!popup.items[i].isSeparator());
    }
}

void ResourcesTest::unknownMenuIsNull() {
    QVERIFY(LoadVelkorMenu(0).isNull());
    // 224 is the tray's icon and no menu; 223 is a menu and, in the table of unknown icons above,
    // no icon.
    QVERIFY(LoadVelkorMenu(224).isNull());
    QVERIFY(!LoadVelkorMenu(223).isNull());
}

void ResourcesTest::stringTable_data() {
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QString>("text");
    QTest::addRow("1") << 1u << "Delete Item";
    QTest::addRow("2") << 2u << "Specify Arguments";
    QTest::addRow("3") << 3u << "Edit Program Path";
    QTest::addRow("4") << 4u << "Change Group Name";
    // A null QString equals an empty one, so this row accepts either for a number without text.
    QTest::addRow("5 has none") << 5u << QString();
    QTest::addRow("6") << 6u << "Accept Changes";
    QTest::addRow("7") << 7u << "Edit Program Group";
    QTest::addRow("8") << 8u << "Launch Program Group";
    QTest::addRow("9") << 9u << "Set Timer";
    QTest::addRow("0 has none") << 0u << QString();
    QTest::addRow("10 has none") << 10u << QString();
}

void ResourcesTest::stringTable() {
    QFETCH(unsigned, id);
    QFETCH(QString, text);
    QCOMPARE(LoadVelkorString(id), text);
}

void ResourcesTest::contactSheet() {
    // A picture of every icon for a person to look at; written only on request.
    const QString path = qEnvironmentVariable("VELKOR_CONTACT_SHEET");
    if (path.isEmpty()) {
        QSKIP("set VELKOR_CONTACT_SHEET to a PNG path to write the contact sheet");
    }
    std::vector<std::pair<QString, unsigned>> cells;
    for (int n = kGroupIconFirst; n <= kGroupIconLast; ++n) {
        cells.emplace_back(QStringLiteral("#%1: %2").arg(n).arg(GetGroupIconId(n)),
                           GetGroupIconId(n));
    }
    for (unsigned id : {128u, 224u, 130u, 131u, 132u, 133u, 227u}) {
        cells.emplace_back(QString::number(id), id);
    }

    const int nColumns = 10, nCellW = 76, nCellH = 64, nScale = 2;
    // Rounds up, so a partly filled last row still gets its space: 51 + 7 = 58 cells give (58 + 9)
    // / 10 = 6 rows.
    const int nRows = static_cast<int>(cells.size() + nColumns - 1) / nColumns;
    QImage sheet(nColumns * nCellW, nRows * nCellH + 110, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels, so the background must be filled before drawing.
    sheet.fill(QColor(212, 208, 200));
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    painter.setFont(font);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cells run left to right, then down: cell 57 falls in column 7 of row 5, at x = 532 and y
        // = 320.
        const int x = static_cast<int>(i % nColumns) * nCellW;
        const int y = static_cast<int>(i / nColumns) * nCellH;
        const QIcon icon = LoadVelkorIcon(cells[i].second);
        painter.drawPixmap(x + 4, y + 4, icon.pixmap(32, 32));
        if (icon.availableSizes().contains(QSize(16, 16))) {
            painter.drawPixmap(x + 40, y + 4, icon.pixmap(16, 16));
        }
        painter.drawText(QRect(x, y + 40, nCellW, 20), Qt::AlignCenter, cells[i].first);
    }
    // The about picture, as is and enlarged, and a few button icons enlarged.
    const int yBottom = nRows * nCellH + 4;
    const QPixmap about = LoadVelkorBitmap(222);
    painter.drawPixmap(4, yBottom, about);
    painter.drawPixmap(48, yBottom, about.scaled(about.size() * nScale));
    int x = 140;
    for (unsigned id : {128u, 130u, 132u, 133u}) {
        painter.drawPixmap(x, yBottom, 64, 64, LoadVelkorIcon(id).pixmap(32, 32));
        x += 72;
    }
    // After four steps of 72 from 140, x is 428. This is the tray's small image, enlarged fourfold
    // where the others are doubled.
    painter.drawPixmap(x, yBottom, 64, 64, LoadVelkorIcon(224).pixmap(16, 16));
    // Drawing must be finished before the image is saved.
    painter.end();
    QVERIFY(sheet.save(path));
}

QTEST_MAIN(ResourcesTest)
#include "ResourcesTest.moc"
