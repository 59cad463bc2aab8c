#include "LinkOpener.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "CommandLine.h"
#include "DesktopEntry.h"
#include "DesktopShellOpen.h"

namespace {

// xdg-open's documented exit statuses.
constexpr int kXdgFileNotFound = 2;
constexpr int kXdgToolNotFound = 3;

// A field code is '%' and a letter; "%%" is a literal percent sign.
bool IsFieldCode(const QString& line, qsizetype i) {
    return line[i] == u'%' && i + 1 < line.size() && line[i + 1].isLetter();
}

// The Exec line up to its first field code; a code quoted on its own ("%u") is cut at its
// opening quote so that no quote is left open.
QString CutAtFieldCode(const QString& exec) {
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
            ++i;
            continue;
        }
        if (!IsFieldCode(exec, i))
            continue;
        const bool quoted =
            i > 0 && exec[i - 1] == u'"' && i + 2 < exec.size() && exec[i + 2] == u'"';
        return exec.left(quoted ? i - 1 : i);
    }
    return exec;
}

QProcess* NewProcess(QObject* parent, const QString& program, const QStringList& arguments) {
    auto* process = new QProcess(parent);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    return process;
}

}  // namespace

LinkOpener::LinkOpener(QObject* parent) : QObject(parent) {}

LinkOpener& LinkOpener::Instance() {
    static LinkOpener* instance = nullptr;
    if (instance == nullptr) {
        instance = new LinkOpener(QCoreApplication::instance());
        QObject::connect(instance, &QObject::destroyed, [] { instance = nullptr; });
    }
    return *instance;
}

int LinkOpener::CodeForOpenerFailure(bool started, bool crashed, int exitCode) {
    if (!started)
        return kNoAssociation;
    if (crashed)
        return 128 + exitCode;
    switch (exitCode) {
        case kXdgFileNotFound:
            return kFileNotFound;
        case kXdgToolNotFound:
            return kNoAssociation;
        default:
            // 1 (bad arguments) and 4 (action failed) have no code of their own; 5 (no
            // permission to read the file) means what code 5 means.
            return exitCode;
    }
}

QStringList LinkOpener::FallbackCommand(const QString& exec, const QString& target) {
    bool closed = false;
    QStringList command = SplitCommandLine(CutAtFieldCode(exec), QuoteStyle::DesktopExec, &closed);
    if (!closed || command.isEmpty())
        return {};
    for (QString& word : command)
        word.replace(QStringLiteral("%%"), QStringLiteral("%"));
    command << target;
    return command;
}

void LinkOpener::Open(const QString& target, Done done) {
    // The opener's own output goes where ours goes: a browser it starts in the foreground
    // must not write into a pipe that closes when we are done with the opener.
    QProcess* opener = NewProcess(this, QStringLiteral("xdg-open"), {target});
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(opener, &QProcess::errorOccurred, this,
            [this, opener, target, done](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;  // the other errors come with finished()
                opener->deleteLater();
                Fallback(target, CodeForOpenerFailure(false, false, 0), done);
            });
    connect(opener, &QProcess::finished, this,
            [this, opener, target, done](int exitCode, QProcess::ExitStatus status) {
                opener->deleteLater();
                if (status == QProcess::NormalExit && exitCode == 0) {
                    done(kOpened);
                    return;
                }
                Fallback(target,
                         CodeForOpenerFailure(true, status == QProcess::CrashExit, exitCode), done);
            });
    opener->start();
}

void LinkOpener::Fallback(const QString& target, int openerCode, const Done& done) {
    QProcess* query = NewProcess(
        this, QStringLiteral("xdg-mime"),
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    query->setProcessChannelMode(QProcess::SeparateChannels);
    query->setStandardErrorFile(QProcess::nullDevice());
    connect(query, &QProcess::errorOccurred, this,
            [query, openerCode, done](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                query->deleteLater();
                done(openerCode);
            });
    connect(
        query, &QProcess::finished, this,
        [query, target, openerCode, done](int exitCode, QProcess::ExitStatus status) {
            query->deleteLater();
            const QString desktopId =
                QString::fromUtf8(query->readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
            if (status != QProcess::NormalExit || exitCode != 0 || desktopId.isEmpty()) {
                done(openerCode);
                return;
            }
            done(StartFallback(desktopId, target, openerCode));
        });
    query->start();
}

int LinkOpener::StartFallback(const QString& desktopId, const QString& target, int openerCode) {
    QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (file.isEmpty() && desktopId.contains(u'-')) {
        // An id "vendor-app.desktop" may stand for the file vendor/app.desktop.
        QString inFolder = desktopId;
        inFolder[inFolder.indexOf(u'-')] = u'/';
        file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, inFolder);
    }
    DesktopEntry entry;
    if (file.isEmpty() || !entry.Load(file))
        return openerCode;
    QStringList command = FallbackCommand(entry.m_strExec, target);
    if (command.isEmpty())
        return openerCode;
    const QString program = DesktopShellOpen::ResolveProgram(command.takeFirst());
    return QProcess::startDetached(program, command) ? kOpened : kFileNotFound;
}
