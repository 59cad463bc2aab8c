#pragma once

#include <QByteArrayView>
#include <QIODevice>

// Feeds a block of samples to the audio output: once, or over and over without a gap when
// looping. Read-only and sequential; nothing is copied, so the samples must outlive the stream.
class WaveSampleStream : public QIODevice {
    Q_OBJECT

public:
    WaveSampleStream(QByteArrayView samples, bool bLoop, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArrayView m_samples;
    bool m_bLoop;
    qsizetype m_nPos = 0;
};
