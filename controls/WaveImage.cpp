/*
 * Walks the chunks of a RIFF WAVE image to find the sample format and a view of the sample bytes.
 * Chunks with other tags are stepped over, and the walk stops at the first data chunk, which must
 * come after a format chunk. An image without a supported format or without one whole frame of
 * samples gives an empty result.
 */
#include "WaveImage.h"

#include <QtEndian>
#include <limits>

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;

// Works at any alignment but does not check the offset; Parse makes sure the bytes are there
// before each call.
quint16 ReadU16(QByteArrayView bytes, qsizetype offset) {
    return qFromLittleEndian<quint16>(bytes.data() + offset);
}

quint32 ReadU32(QByteArrayView bytes, qsizetype offset) {
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

// A depth without a case, such as 24-bit PCM, drops out of the switch to Unknown, which Parse
// refuses.
QAudioFormat::SampleFormat SampleFormatOf(quint16 tag, quint16 bits) {
    if (tag == kFormatPcm) {
        switch (bits) {
            case 8:
                return QAudioFormat::UInt8;
            case 16:
                return QAudioFormat::Int16;
            case 32:
                return QAudioFormat::Int32;
        }
    } else if (tag == kFormatFloat && bits == 32) {
        return QAudioFormat::Float;
    }
    return QAudioFormat::Unknown;
}

}  // namespace

std::optional<WaveImage> WaveImage::Parse(QByteArrayView image) {
    if (image.size() < 12 || image.first(4) != "RIFF" || image.sliced(8, 4) != "WAVE") {
        return std::nullopt;
    }
    // A RIFF size that claims more than is there is trusted only as far as the bytes go,
    // as players commonly do with truncated files.
    const qsizetype end = qMin<qsizetype>(image.size(), qsizetype(ReadU32(image, 4)) + 8);

    std::optional<QAudioFormat> format;
    QByteArrayView samples;
    // A chunk starts with 8 bytes, its tag and length, so at least that much must remain. A 5-byte
    // chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
    for (qsizetype pos = 12; pos + 8 <= end;) {
        const QByteArrayView tag = image.sliced(pos, 4);
        const qsizetype size = ReadU32(image, pos + 4);
        const qsizetype body = pos + 8;
        // The length is the file's own claim, so reads are held to the bytes before end; a cut-off
        // data chunk still gives what it has.
        const qsizetype available = qMin(size, end - body);
        if (tag == "fmt ") {
            // The fields read below reach to byte 15 of the body, where the bit depth ends.
            if (available < 16) {
                return std::nullopt;
            }
            quint16 formatTag = ReadU16(image, body);
            const quint16 channels = ReadU16(image, body + 2);
            const quint32 rate = ReadU32(image, body + 4);
            const quint16 bits = ReadU16(image, body + 14);
            // The extensible header carries the real format in the first two bytes of its
            // sub-format identifier.
            if (formatTag == kFormatExtensible && available >= 26) {
                formatTag = ReadU16(image, body + 24);
            }
            const QAudioFormat::SampleFormat sampleFormat = SampleFormatOf(formatTag, bits);
            // A known sample format and at least one channel also keep the frame size above zero
            // for the division after the loop.
            if (sampleFormat == QAudioFormat::Unknown || channels == 0 || rate == 0 ||
                rate > quint32(std::numeric_limits<int>::max())) {
                return std::nullopt;
            }
            QAudioFormat f;
            f.setSampleFormat(sampleFormat);
            f.setChannelCount(channels);
            f.setSampleRate(int(rate));
            format = f;
        } else if (tag == "data") {
            if (!format) {
                return std::nullopt;  // samples before their format cannot be read
            }
            samples = image.sliced(body, available);
            break;
        }
        // Chunks are padded to an even length.
        pos = body + size + (size & 1);
    }
    if (!format) {
        return std::nullopt;
    }
    const qsizetype frame = format->bytesPerFrame();
    // Cuts a partial last frame: 16-bit stereo has 4-byte frames, so 1003 bytes become 1000.
    samples.truncate(samples.size() - samples.size() % frame);
    if (samples.isEmpty()) {
        return std::nullopt;
    }
    return WaveImage{*format, samples};
}
