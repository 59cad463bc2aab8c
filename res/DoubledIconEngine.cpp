#include "DoubledIconEngine.h"

#include <QPaintDevice>
#include <QPainter>
#include <QVersionNumber>

namespace {

// Qt before 6.8 hands scaledPixmap() the size in screen pixels and sets the ratio of the
// result itself; from 6.8 on it hands in the layout size and keeps the ratio the result
// carries. Asked of the running Qt, not the one built against: a package built on one
// release may run on the other's Qt.
bool QtPassesLayoutSize() {
    static const bool layoutSize =
        QVersionNumber::fromString(QLatin1String(qVersion())) >= QVersionNumber(6, 8);
    return layoutSize;
}

}  // namespace

DoubledIconEngine::DoubledIconEngine(const QIcon& normal, const QStringList& doubledFiles)
    : m_normal(normal), m_doubledFiles(doubledFiles) {}

const QIcon& DoubledIconEngine::Doubled() {
    if (m_doubled.isNull()) {
        for (const QString& file : m_doubledFiles)
            m_doubled.addPixmap(QPixmap(file));
    }
    return m_doubled;
}

void DoubledIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                              QIcon::State state) {
    const qreal scale = painter->device()->devicePixelRatio();
    const QPixmap picture = Picture(rect.size() * scale, mode, state, scale);
    painter->drawPixmap(rect, picture);
}

QSize DoubledIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return m_normal.actualSize(size, mode, state);
}

QPixmap DoubledIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return Picture(size, mode, state, 1.0);
}

QPixmap DoubledIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                        qreal scale) {
    QPixmap picture = Picture(QtPassesLayoutSize() ? size * scale : size, mode, state, scale);
    picture.setDevicePixelRatio(scale);
    return picture;
}

// `pixels` is in screen pixels. The pictures' own ratio is passed as 1 so that the inner icon
// picks by pixels; the ratio of the result is the caller's to set.
QPixmap DoubledIconEngine::Picture(const QSize& pixels, QIcon::Mode mode, QIcon::State state,
                                   qreal scale) {
    const QIcon& source = scale > 1.0 ? Doubled() : m_normal;
    return source.pixmap(pixels, 1.0, mode, state);
}

QList<QSize> DoubledIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return m_normal.availableSizes(mode, state);
}

bool DoubledIconEngine::isNull() {
    return m_normal.isNull();
}

QString DoubledIconEngine::key() const {
    return QStringLiteral("DoubledIconEngine");
}

QIconEngine* DoubledIconEngine::clone() const {
    auto* copy = new DoubledIconEngine(m_normal, m_doubledFiles);
    copy->m_doubled = m_doubled;
    return copy;
}
