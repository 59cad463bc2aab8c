#pragma once

#include <QByteArrayView>
#include <string>
#include <vector>

#include "SoundOutput.h"

// A sound output that plays nothing and records what it is handed: the image and loop flag
// of the last start, and how often it was started and stopped.
class FakeSoundOutput : public SoundOutput {
public:
    bool Play(QByteArrayView wave, bool bLoop) override {
        ++plays;
        lastWave = wave;
        lastLoop = bLoop;
        if (log != nullptr)
            log->push_back(bLoop ? "looping sound" : "sound");
        return answer;
    }
    void Stop() override { ++stops; }

    int plays = 0;
    int stops = 0;
    bool lastLoop = false;
    QByteArrayView lastWave;
    bool answer = true;  // what Play says
    // Where other fakes write too, when a test needs the order of everything that happened.
    std::vector<std::string>* log = nullptr;
};
