#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QStringList>

// An icon made of pictures at their own size plus the same pictures drawn at twice that
// size. It reports only the own sizes, so whoever lays an icon out by its size sees the
// same numbers on every screen, and it draws from the doubled pictures wherever a pixel of
// the layout covers more than one pixel of the screen, so the icon stays sharp there.
//
// The doubled pictures are read from their files when Doubled() is first called, at the first
// drawing on a scaled screen or when the icon is loaded on one: an unscaled screen never
// needs them, and decoding them took most of the time of loading an icon.
class DoubledIconEngine : public QIconEngine {
public:
    DoubledIconEngine(const QIcon& normal, const QStringList& doubledFiles);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

    // Reads the doubled pictures now rather than at their first drawing.
    const QIcon& Doubled();

private:
    QPixmap Picture(const QSize& pixels, QIcon::Mode mode, QIcon::State state, qreal scale);

    QIcon m_normal;
    QStringList m_doubledFiles;
    QIcon m_doubled;
};
