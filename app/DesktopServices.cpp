#include "DesktopServices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "DesktopShellOpen.h"

namespace {

QByteArray OwnCgroups() {
    QFile file(QStringLiteral("/proc/self/cgroup"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The gate that holds a started program until its scope is there: next to the program in a
// build folder, in libexec/velkor beside bin/ where installed.
QString GateProgram() {
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& path : {here + QStringLiteral("/velkor-exec-gate"),
                                here + QStringLiteral("/../libexec/velkor/velkor-exec-gate")}) {
        if (QFileInfo(path).isExecutable())
            return QFileInfo(path).canonicalFilePath();
    }
    return here + QStringLiteral("/../libexec/velkor/velkor-exec-gate");
}

}  // namespace

DesktopServices::DesktopServices()
    : shellExtension(QDBusConnection::sessionBus()),
      scopes(QDBusConnection::sessionBus(), OwnCgroups()),
      scopedStarts(scopes, GateProgram(), [] { return QRandomGenerator::global()->generate64(); }),
      shell(std::make_unique<DesktopShellOpen>(children, opener, minimizeWatch, shellExtension,
                                               scopedStarts)) {}

DesktopServices::~DesktopServices() = default;
