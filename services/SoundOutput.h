#pragma once

#include <QByteArrayView>

// Where a player's sound goes: the audio output in the program, a recorder in tests.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts `wave`, a whole WAVE image, and returns at once; it repeats with bLoop until
    // stopped. The image stays valid until Stop(). False when nothing plays.
    virtual bool Play(QByteArrayView wave, bool bLoop) = 0;
    // Cuts off what plays, if anything does.
    virtual void Stop() = 0;
};
