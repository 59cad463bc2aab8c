// Saves a rectangle of the X screen as PNG: grab_screen X Y WIDTH HEIGHT OUT.png.
// Used by scripts/screenshots, which finds the windows and their frames with xwininfo.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT OUT.png\n", argv[0]);
        return 2;
    }
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        numbers[i] = static_cast<int>(std::strtol(argv[i + 1], &end, 10));
        if (end == argv[i + 1] || *end != '\0' || (i >= 2 && numbers[i] <= 0)) {
            std::fprintf(stderr, "not a usable number: %s\n", argv[i + 1]);
            return 2;
        }
    }
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, numbers[0], numbers[1],
                                                                      numbers[2], numbers[3]);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[5]), "PNG")) {
        std::fprintf(stderr, "could not grab or save %s\n", argv[5]);
        return 1;
    }
    return 0;
}
