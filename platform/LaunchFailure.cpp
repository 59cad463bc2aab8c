#include "LaunchFailure.h"

#include <unistd.h>

QString LaunchGroupLabel(int nGroup, const QString& groupName) {
    return QStringLiteral("group %1 \"%2\"").arg(nGroup + 1).arg(groupName);
}

void ReportLaunchFailure(const QString& group, const QString& path, const QString& reason) {
    QString line = QStringLiteral("velkor: ");
    if (!group.isEmpty())
        line += group + QStringLiteral(": ");
    line += QStringLiteral("could not start \"%1\": %2").arg(path, reason);
    // No line breaks from a path or an entry may split the line in the journal.
    line.replace(u'\n', u' ');
    const QByteArray bytes = line.toUtf8() + '\n';
    // One write keeps the line whole next to other writers; a closed stderr is no error.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
}
