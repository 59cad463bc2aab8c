#include "DoubledIconEngine.h"

#include <QPaintDevice>
#include <QPainter>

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
    const QPixmap picture = scaledPixmap(rect.size() * scale, mode, state, scale);
    painter->drawPixmap(rect, picture);
}

QSize DoubledIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return m_normal.actualSize(size, mode, state);
}

QPixmap DoubledIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

// `size` is in screen pixels. The pictures' own ratio is passed as 1 so that the inner icon
// picks by pixels and leaves the ratio of the result to the caller.
QPixmap DoubledIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                        qreal scale) {
    const QIcon& source = scale > 1.0 ? Doubled() : m_normal;
    return source.pixmap(size, 1.0, mode, state);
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
