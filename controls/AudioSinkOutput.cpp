#include "AudioSinkOutput.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>

#include "WaveImage.h"
#include "WaveSampleStream.h"

AudioSinkOutput::~AudioSinkOutput() {
    Stop();
}

bool AudioSinkOutput::Play(QByteArrayView wave, bool bLoop) {
    Stop();

    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return false;  // the audio output needs the application object
    }
    const std::optional<WaveImage> image = WaveImage::Parse(wave);
    if (!image) {
        return false;
    }
    // Checked up front: an output without a device warns on every start.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(image->m_format)) {
        return false;
    }
    m_pSink = new QAudioSink(device, image->m_format, app);
    auto* stream = new WaveSampleStream(image->m_samples, bLoop, m_pSink);
    stream->open(QIODevice::ReadOnly);
    m_pSink->start(stream);
    if (m_pSink->state() == QAudio::StoppedState) {
        Stop();
        return false;
    }
    return true;
}

void AudioSinkOutput::Stop() {
    if (m_pSink.isNull()) {
        return;
    }
    m_pSink->stop();
    // WORKAROUND: the PulseAudio output dispatches pending events while it is destroyed. Here,
    // inside the alarm check or the main window's destructor, that could run a nested check on a
    // half-updated or half-destroyed window, so the stopped output goes away later: from the
    // event loop, or at the latest with the application object, its parent.
    m_pSink->deleteLater();
    m_pSink.clear();
}
