// Where two pictures of the same screen rectangle differ: image_change BEFORE.png AFTER.png
// prints the smallest rectangle holding every changed pixel as "X Y WIDTH HEIGHT" and exits 0,
// or exits 1 when nothing changed. The desktop checks find a tray icon this way: a panel's
// host draws a StatusNotifierItem itself, so the icon has no window of its own to look up.
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BEFORE.png AFTER.png\n", argv[0]);
        return 2;
    }
    const QImage before(QString::fromLocal8Bit(argv[1]));
    const QImage after(QString::fromLocal8Bit(argv[2]));
    if (before.isNull() || after.isNull() || before.size() != after.size()) {
        std::fprintf(stderr, "two pictures of one size are needed\n");
        return 2;
    }
    int left = after.width(), top = after.height(), right = -1, bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return 1;
    std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
    return 0;
}
