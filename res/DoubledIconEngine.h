#pragma once

#include <QIcon>
#include <QIconEngine>

// An icon made of pictures at their own size plus the same pictures drawn at twice that
// size. It reports only the own sizes, so whoever lays an icon out by its size sees the
// same numbers on every screen, and it draws from the doubled pictures wherever a pixel of
// the layout covers more than one pixel of the screen, so the icon stays sharp there.
class DoubledIconEngine : public QIconEngine {
public:
    DoubledIconEngine(const QIcon& normal, const QIcon& doubled);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    QIcon m_normal;
    QIcon m_doubled;
};
