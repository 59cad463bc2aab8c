#include "ResourceMap.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>

#include "DoubledIconEngine.h"

namespace {

QString Doubled(const QString& path) {
    return QString(path).replace(QLatin1String(".png"), QLatin1String("@2x.png"));
}

QIcon DecodeIcon(unsigned id) {
    QIcon icon;
    QStringList doubled;
    for (const char* suffix : {"", "-16"}) {
        const QString path = QStringLiteral(":/icons/%1%2.png").arg(id).arg(QLatin1String(suffix));
        if (QFile::exists(path)) {
            // Not addFile: on a scaled screen it would add the "@2x" file among the own sizes.
            icon.addPixmap(QPixmap(path));
            if (QFile::exists(Doubled(path))) {
                doubled.append(Doubled(path));
            }
        }
    }
    if (icon.isNull() || doubled.isEmpty()) {
        return icon;
    }
    auto* engine = new DoubledIconEngine(icon, doubled);
    // A scaled screen draws from the doubled pictures: read them now, with the rest.
    if (qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0) {
        engine->Doubled();
    }
    return QIcon(engine);
}

}  // namespace

QIcon LoadVelkorIcon(unsigned id) {
    // Icons are shared, so every dialog that opens again reuses the images decoded the first
    // time: the icon picker alone loads fifty. Never destroyed, so no image outlives the
    // application object.
    static auto* cache = new QHash<unsigned, QIcon>;
    if (auto it = cache->constFind(id); it != cache->constEnd())
        return *it;
    return cache->insert(id, DecodeIcon(id)).value();
}

QPixmap LoadVelkorBitmap(unsigned id) {
    const QString path = QStringLiteral(":/bitmaps/%1.png").arg(id);
    if (!QFile::exists(path)) {
        return QPixmap();
    }
    // A bitmap is shown at its own size, so the screen's ratio when it is loaded decides.
    const qreal scale = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    if (scale > 1.0 && QFile::exists(Doubled(path))) {
        QPixmap picture(Doubled(path));
        picture.setDevicePixelRatio(2.0);
        return picture;
    }
    return QPixmap(path);
}
