#pragma once

#include <QByteArray>
#include <QString>

#include "SoundOutput.h"

// Holds one WAVE sound taken from the program's resources and plays it in the background.
//
// Resources: a WAVE resource named N lives in Qt's resource system at "<module>/sounds/N.wav";
// names are matched without regard to case. The module is the root of a resource tree: a null
// or empty module is the program's own resources (":"); any other is the root under which a
// resource bundle was registered by its owner, e.g. after
// QResource::registerResource("extra.rcc", "/extra") the module is ":/extra". Like a loaded
// library, the bundle must stay registered for as long as its sound is loaded or playing.
class CWavePlayer {
public:
    // Plays through `output`, which must outlive the player.
    explicit CWavePlayer(SoundOutput& output);
    virtual ~CWavePlayer();

    CWavePlayer(const CWavePlayer&) = delete;
    CWavePlayer& operator=(const CWavePlayer&) = delete;

    // Loads the WAVE resource strName under moduleRoot (see above); true when it is ready to
    // play. Whatever was loaded or playing before is stopped and forgotten first.
    bool LoadFromResource(const QString& strName, const QString& moduleRoot = QString());
    // Starts the loaded sound and returns at once; it plays in the background, repeating with
    // bLoop until stopped. A sound still playing from an earlier call is cut off. False when
    // nothing is loaded, or when the sound cannot be played (no audio output, a format the
    // output does not take); then nothing plays.
    bool Play(bool bLoop);
    // Stops the sound if it plays and forgets the loaded one.
    void Unload();

private:
    // Start of the loaded WAVE image; null when nothing is loaded.
    const char* m_pWave = nullptr;
    bool m_bLoaded = false;
    // The module the last load searched; null for the program's own resources.
    QString m_moduleRoot;
    // The loaded resource: a view of the resource's own memory, or its unpacked copy when it
    // is stored compressed.
    QByteArray m_waveData;

    SoundOutput& m_output;
};
