#include "DetachedSpawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <QFile>

#include <cstring>
#include <vector>

extern char** environ;

namespace {

// Keeps the encoded strings alive for as long as the pointer list is used.
class CStringList {
public:
    explicit CStringList(const QStringList& list) {
        m_bytes.reserve(static_cast<std::size_t>(list.size()));
        for (const QString& entry : list)
            m_bytes.push_back(QFile::encodeName(entry));
        for (QByteArray& entry : m_bytes)
            m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }
    char** Data() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_bytes;
    std::vector<char*> m_pointers;
};

// Our own environment with `changes` made, read from `environ` at the start: converting the
// whole environment to Qt's strings and back for each start cost more than the spawn itself.
class ChangedEnvironment {
public:
    explicit ChangedEnvironment(const QStringList& changes) {
        for (const QString& change : changes) {
            m_changes.push_back(QFile::encodeName(change));
            const QByteArray& bytes = m_changes.back();
            const qsizetype equals = bytes.indexOf('=');
            m_names.push_back(equals < 0 ? bytes : bytes.left(equals));
        }
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (!Changed(*entry))
                m_pointers.push_back(*entry);
        for (QByteArray& change : m_changes)
            if (change.contains('='))
                m_pointers.push_back(change.data());
        m_pointers.push_back(nullptr);
    }
    char** Data() { return m_pointers.data(); }

private:
    bool Changed(const char* entry) const {
        for (const QByteArray& name : m_names)
            if (std::strncmp(entry, name.constData(), static_cast<std::size_t>(name.size())) == 0 &&
                entry[name.size()] == '=')
                return true;
        return false;
    }

    std::vector<QByteArray> m_changes;
    std::vector<QByteArray> m_names;
    std::vector<char*> m_pointers;
};

}  // namespace

int SpawnDetached(const QString& program, const QStringList& arguments, const QString& directory,
                  const QStringList& changes, pid_t* pid, int passed) {
    const QByteArray path = QFile::encodeName(program);
    CStringList argv(QStringList{program} + arguments);
    ChangedEnvironment envp(changes);
    const QByteArray folder = QFile::encodeName(directory);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    constexpr int kPassedFd = STDERR_FILENO + 1;
    if (passed >= 0)
        posix_spawn_file_actions_adddup2(&actions, passed, kPassedFd);
    // Descriptors Qt or a library opened without close-on-exec must not leak either.
    posix_spawn_file_actions_addclosefrom_np(&actions, passed >= 0 ? kPassedFd + 1 : kPassedFd);
    if (!directory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: a hang-up of our terminal, or our end, does not reach it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    const int error = posix_spawn(pid, path.constData(), &actions, &attributes, argv.Data(),
                                  changes.isEmpty() ? environ : envp.Data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}
