#include "ResourceMap.h"

#include <QFile>
#include <QHash>

QIcon LoadVelkorIcon(unsigned id) {
    // Icons are shared, so every dialog that opens again reuses the images decoded the first
    // time: the icon picker alone loads fifty. Never destroyed, so no image outlives the
    // application object.
    static auto* cache = new QHash<unsigned, QIcon>;
    if (auto it = cache->constFind(id); it != cache->constEnd())
        return *it;
    QIcon& icon = (*cache)[id];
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
