#pragma once

#include <QAudioFormat>
#include <QByteArrayView>
#include <optional>

// The playable parts of a RIFF WAVE file image held in memory: the sample format from the
// "fmt " chunk and a view of the samples in the "data" chunk. Nothing is copied, so the
// image must outlive the view.
class WaveImage {
public:
    // The image's format and samples, or nothing when it is not a WAVE image with a sample
    // format the audio output takes (integer PCM of 8, 16 or 32 bits, or 32-bit float).
    static std::optional<WaveImage> Parse(QByteArrayView image);

    QAudioFormat m_format;
    // Whole frames only; never empty.
    QByteArrayView m_samples;
};
