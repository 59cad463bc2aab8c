// Waits until a picture shows on the X screen pixel for pixel: find_picture PICTURE.png SECONDS.
// The install check uses it to see that Velkor, run at a scale factor of 2, draws its icons
// from the doubled pictures. Only the picture's opaque pixels are compared (the others show
// what lies beneath), each colour channel within a small tolerance; an icon scaled up from
// its single-size picture is blurred and does not match.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Pixel {
    int x;
    int y;
    QRgb rgb;
};

bool Close(QRgb a, QRgb b) {
    constexpr int kTolerance = 2;
    return std::abs(qRed(a) - qRed(b)) <= kTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

bool ShowsAt(const QImage& screen, const std::vector<Pixel>& opaque, int left, int top) {
    for (const Pixel& p : opaque) {
        if (!Close(screen.pixel(left + p.x, top + p.y), p.rgb))
            return false;
    }
    return true;
}

bool Shows(const QImage& screen, const QSize& size, const std::vector<Pixel>& opaque) {
    for (int top = 0; top + size.height() <= screen.height(); ++top) {
        for (int left = 0; left + size.width() <= screen.width(); ++left) {
            if (ShowsAt(screen, opaque, left, top)) {
                std::printf("found at %d,%d\n", left, top);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE.png SECONDS\n", argv[0]);
        return 2;
    }
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    std::vector<Pixel> opaque;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 255)
                opaque.push_back({x, y, picture.pixel(x, y)});
        }
    }
    if (opaque.empty()) {
        std::fprintf(stderr, "%s has no opaque pixel to look for\n", argv[1]);
        return 2;
    }
    const qint64 limit = std::atoll(argv[2]) * 1000;
    QElapsedTimer clock;
    clock.start();
    do {
        const QImage screen =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
                QImage::Format_RGB32);
        if (Shows(screen, picture.size(), opaque))
            return 0;
        QThread::msleep(300);
    } while (clock.elapsed() < limit);
    std::fprintf(stderr, "%s did not show on the screen within %s s\n", argv[1], argv[2]);
    return 1;
}
