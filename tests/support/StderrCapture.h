/*
 * Redirects file descriptor 2 itself, so writes from C code and from child processes that inherit
 * it land in the file too, until the destructor restores it.
 */
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QStringList>

// Sends this process's stderr to a file for as long as it lives.
class StderrCapture {
public:
    explicit StderrCapture(const QString& fileName) : m_fileName(fileName) {
        QFile::remove(fileName);
        // This duplicate keeps the original stderr open, as dup2() below closes descriptor 2
        // before reusing it.
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(fileName).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() {
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        QFile::remove(m_fileName);
    }
    QStringList Lines() const {
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Blank lines are dropped: "a\n\nb\n" gives two entries.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString m_fileName;
    int m_saved = -1;
};
