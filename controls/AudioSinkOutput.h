#pragma once

#include <QPointer>

#include "SoundOutput.h"

class QAudioSink;

// The system's default audio output, one sound at a time as with the system's own sound call:
// a new start cuts off the old.
class AudioSinkOutput final : public SoundOutput {
public:
    AudioSinkOutput() = default;
    ~AudioSinkOutput() override;

    AudioSinkOutput(const AudioSinkOutput&) = delete;
    AudioSinkOutput& operator=(const AudioSinkOutput&) = delete;

    bool Play(QByteArrayView wave, bool bLoop) override;
    void Stop() override;

private:
    // The output of the sound last started, with its sample stream as child; null when none.
    // The application object owns it (see Stop).
    QPointer<QAudioSink> m_pSink;
};
