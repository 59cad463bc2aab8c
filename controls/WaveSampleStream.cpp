/*
 * Serves reads by copying from a borrowed block at a running position that only readData moves,
 * and refuses writes.
 */
#include "WaveSampleStream.h"

#include <cstring>

// Looping is dropped for an empty block, where readData would otherwise rewind forever without
// copying a byte.
WaveSampleStream::WaveSampleStream(QByteArrayView samples, bool bLoop, QObject* parent)
    : QIODevice(parent), m_samples(samples), m_bLoop(bLoop && !samples.isEmpty()) {}

qint64 WaveSampleStream::bytesAvailable() const {
    // A looping stream always has a whole round ahead of it.
    const qint64 ahead = m_bLoop ? m_samples.size() : m_samples.size() - m_nPos;
    return ahead + QIODevice::bytesAvailable();
}

qint64 WaveSampleStream::readData(char* data, qint64 maxSize) {
    qint64 done = 0;
    while (done < maxSize) {
        // Rewinding inside the loop lets one read span the seam: with 10 bytes, position 8 and 6
        // wanted, it copies 2, then 4.
        if (m_nPos == m_samples.size()) {
            if (!m_bLoop) {
                break;
            }
            m_nPos = 0;
        }
        const qint64 n = qMin<qint64>(maxSize - done, m_samples.size() - m_nPos);
        std::memcpy(data + done, m_samples.data() + m_nPos, size_t(n));
        m_nPos += n;
        done += n;
    }
    return done;
}

qint64 WaveSampleStream::writeData(const char*, qint64) {
    return -1;
}
