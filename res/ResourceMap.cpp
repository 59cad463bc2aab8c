#include "ResourceMap.h"

#include <QFile>

QIcon LoadVelkorIcon(unsigned id) {
    QIcon icon;
    for (const char* suffix : {"", "-16"}) {
        const QString path = QStringLiteral(":/icons/%1%2.png").arg(id).arg(QLatin1String(suffix));
        if (QFile::exists(path)) {
            icon.addFile(path);
        }
    }
    return icon;
}

QPixmap LoadVelkorBitmap(unsigned id) {
    const QString path = QStringLiteral(":/bitmaps/%1.png").arg(id);
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
}
