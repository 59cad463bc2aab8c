#include "CWavePlayer.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QDir>
#include <QMediaDevices>
#include <QResource>

#include "WaveImage.h"
#include "WaveSampleStream.h"

namespace {

CWavePlayer::TestOutput& TestOutputSlot() {
    static CWavePlayer::TestOutput output;
    return output;
}

// The resource path of the WAVE resource strName under moduleRoot, or an empty text.
QString FindWaveResource(const QString& strName, const QString& moduleRoot) {
    if (strName.isEmpty()) {
        return QString();
    }
    QString root = moduleRoot.isEmpty() ? QStringLiteral(":") : moduleRoot;
    if (!root.startsWith(u':')) {
        root.prepend(u':');
    }
    while (root.size() > 1 && root.endsWith(u'/')) {
        root.chop(1);
    }
    const QDir dir(root + QStringLiteral("/sounds"));
    const QString wanted = strName + QStringLiteral(".wav");
    // Only the folder's own entries are compared, so a name holding "/" or ".." finds nothing.
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return QString();
}

}  // namespace

CWavePlayer::CWavePlayer() = default;

CWavePlayer::~CWavePlayer() {
    Unload();
}

void CWavePlayer::SetTestOutput(TestOutput output) {
    TestOutputSlot() = std::move(output);
}

bool CWavePlayer::LoadFromResource(const QString& strName, const QString& moduleRoot) {
    Unload();
    m_moduleRoot = moduleRoot;

    const QString path = FindWaveResource(strName, moduleRoot);
    if (path.isEmpty()) {
        return false;
    }
    const QResource resource(path);
    if (!resource.isValid()) {
        return false;
    }
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        // Played straight from the resource's memory, which lives as long as the module.
        m_waveData = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                             qsizetype(resource.size()));
    } else {
        m_waveData = resource.uncompressedData();
    }
    if (m_waveData.isEmpty()) {
        m_waveData.clear();
        return false;
    }
    m_pWave = m_waveData.constData();
    m_bLoaded = true;
    return true;
}

bool CWavePlayer::Play(bool bLoop) {
    if (!m_bLoaded) {
        return false;
    }
    const QByteArrayView wave(m_pWave, m_waveData.size());
    const TestOutput& testOutput = TestOutputSlot();
    if (testOutput.play) {
        return testOutput.play(wave, bLoop);
    }

    // One sound at a time, as with the system's own sound call: a new start cuts off the old.
    StopSound();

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
        StopSound();
        return false;
    }
    return true;
}

void CWavePlayer::Unload() {
    const TestOutput& testOutput = TestOutputSlot();
    if (testOutput.stop) {
        testOutput.stop();
    }
    StopSound();
    m_pWave = nullptr;
    m_bLoaded = false;
    m_waveData.clear();
}

void CWavePlayer::StopSound() {
    if (m_pSink.isNull()) {
        return;
    }
    m_pSink->stop();
    // WORKAROUND: the PulseAudio output dispatches pending events while it is destroyed. Here,
    // inside the alarm tick or the main window's destructor, that could run a nested tick on a
    // half-updated or half-destroyed window, so the stopped output goes away later: from the
    // event loop, or at the latest with the application object, its parent.
    m_pSink->deleteLater();
    m_pSink.clear();
}
