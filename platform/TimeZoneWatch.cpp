#include "TimeZoneWatch.h"

#include <sys/stat.h>
#include <QFileInfo>
#include <ctime>

TimeZoneWatch::TimeZoneWatch(const QString& path, QObject* parent) : QObject(parent), m_path(path) {
    m_signature = Signature();
    // The folder sees the link replaced (a rename over it); the file sees it rewritten.
    m_watcher.addPath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path))
        m_watcher.addPath(path);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &TimeZoneWatch::OnSomethingChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &TimeZoneWatch::OnSomethingChanged);
}

QByteArray TimeZoneWatch::Signature() const {
    const QByteArray file = m_path.toLocal8Bit();
    QByteArray signature = QFileInfo(m_path).symLinkTarget().toLocal8Bit();
    struct stat st {};
    if (::stat(file.constData(), &st) == 0) {
        signature += '\n' + QByteArray::number(static_cast<qulonglong>(st.st_dev)) + ' ' +
                     QByteArray::number(static_cast<qulonglong>(st.st_ino)) + ' ' +
                     QByteArray::number(static_cast<qlonglong>(st.st_size)) + ' ' +
                     QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + ' ' +
                     QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec));
    }
    return signature;
}

void TimeZoneWatch::OnSomethingChanged() {
    // A replaced file drops out of the watch, or leaves it on the old file: the file now at
    // the path is watched from here on.
    m_watcher.removePath(m_path);
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    const QByteArray now = Signature();
    if (now == m_signature)
        return;  // another file of the folder
    m_signature = now;
    ::tzset();
    emit Changed();
}
