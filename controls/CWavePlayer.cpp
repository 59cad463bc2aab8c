#include "CWavePlayer.h"

#include <QDir>
#include <QResource>

namespace {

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

CWavePlayer::CWavePlayer(SoundOutput& output) : m_output(output) {}

CWavePlayer::~CWavePlayer() {
    Unload();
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
    return m_output.Play(QByteArrayView(m_pWave, m_waveData.size()), bLoop);
}

void CWavePlayer::Unload() {
    m_output.Stop();
    m_pWave = nullptr;
    m_bLoaded = false;
    m_waveData.clear();
}
