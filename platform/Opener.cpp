/*
 * Passes a file or link to xdg-open and turns the child's exit into an OpenResult for the caller's
 * callback. Open spawns the opener and leaves its end to ChildWatch; OpenLink wraps the same call
 * so that a failure goes to Fallback, which asks xdg-mime for the text/html handler and has
 * StartHandler run it. When the fallback finds no usable handler, the callback gets the opener's
 * own failure. The counter behind Running rises in Counted and falls when the wrapped callback
 * runs.
 */
#include "Opener.h"

#include <QProcess>
#include <QStandardPaths>

#include "ChildWatch.h"
#include "CommandLine.h"
#include "DesktopEntry.h"
#include "DetachedSpawn.h"
#include "LaunchTarget.h"

namespace {

// A field code is '%' and a letter; "%%" is a literal percent sign.
bool IsFieldCode(const QString& line, qsizetype i) {
    return line[i] == u'%' && i + 1 < line.size() && line[i + 1].isLetter();
}

// The Exec line up to its first field code; a code quoted on its own ("%u") is cut at its
// opening quote so that no quote is left open.
QString CutAtFieldCode(const QString& exec) {
    for (qsizetype i = 0; i < exec.size(); ++i) {
        // Steps over both characters of "%%", so that in "%%u" the second percent sign is not
        // taken for the start of a field code.
        if (exec[i] == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
            ++i;
            continue;
        }
        if (!IsFieldCode(exec, i))
            continue;
        // In app "%u" the percent sign is at index 5 and the quotes are at 4 and 7, so the cut at
        // 4 leaves app and its blank.
        const bool quoted =
            i > 0 && exec[i - 1] == u'"' && i + 2 < exec.size() && exec[i + 2] == u'"';
        return exec.left(quoted ? i - 1 : i);
    }
    return exec;
}

}  // namespace

Opener::Opener(ChildWatch& children, QObject* parent) : QObject(parent), m_children(&children) {}

Opener::~Opener() = default;

Opener::Done Opener::Counted(Done done) {
    ++m_running;
    return [this, done = std::move(done)](const OpenResult& result) {
        --m_running;
        done(result);
    };
}

std::optional<OpenResult> Opener::Open(const QString& target, const QString& directory,
                                       const QStringList& environment, Done done) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return OpenResult{OpenResult::Outcome::NoOpener, 0};
    pid_t pid = 0;
    const int error = SpawnDetached(opener, {target}, directory, environment, &pid);
    if (error != 0)
        return OpenResult{OpenResult::Outcome::OpenerNotStarted, error};
    // Counted is applied only past the two failure returns above: they never call done, so a count
    // taken earlier would never come down.
    m_children->Watch(pid, [done = Counted(std::move(done))](const ChildWatch::Exit& exit) {
        if (exit.signalled)
            done({OpenResult::Outcome::OpenerCrashed, exit.code});
        else if (exit.code != 0)
            done({OpenResult::Outcome::OpenerFailed, exit.code});
        else
            done({});
    });
    return std::nullopt;
}

void Opener::OpenLink(const QString& target, Done done) {
    // The link keeps a count of its own through the fallback, after that of the opener's run has
    // come down.
    done = Counted(std::move(done));
    const auto fallBackOnFailure = [this, target, done](const OpenResult& result) {
        if (result.Opened())
            done(result);
        else
            Fallback(target, result, done);
    };
    // The opener's own output goes where ours goes: a browser it starts in the foreground
    // must not write into a pipe that closes when we are done with the opener.
    if (const auto failed = Open(target, {}, {}, fallBackOnFailure))
        fallBackOnFailure(*failed);
}

QStringList Opener::FallbackCommand(const QString& exec, const QString& target) {
    bool closed = false;
    // The cut comes before "%%" is unescaped, since "%%u" turned into "%u" would look like a field
    // code. An Exec ending in "--url=%u" is cut inside its quotes, which leaves one open, and the
    // result is an empty command.
    QStringList command = SplitCommandLine(CutAtFieldCode(exec), QuoteStyle::DesktopExec, &closed);
    if (!closed || command.isEmpty())
        return {};
    for (QString& word : command)
        word.replace(QStringLiteral("%%"), QStringLiteral("%"));
    // Added after the split and the replacement, so blanks, quotes and "%%" in the link stay
    // unchanged.
    command << target;
    return command;
}

void Opener::Fallback(const QString& target, const OpenResult& openerResult, const Done& done) {
    // A query whose answer is read back, not an opening: QProcess fits it.
    auto* query = new QProcess(this);
    query->setProgram(QStringLiteral("xdg-mime"));
    query->setArguments(
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    query->setStandardInputFile(QProcess::nullDevice());
    query->setStandardErrorFile(QProcess::nullDevice());
    connect(query, &QProcess::errorOccurred, this,
            [query, openerResult, done](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;  // the other errors come with finished()
                // QProcess sends no finished() after FailedToStart, so this handler and the one
                // below cannot both call done.
                query->deleteLater();
                done(openerResult);
            });
    connect(
        query, &QProcess::finished, this,
        [this, query, target, openerResult, done](int exitCode, QProcess::ExitStatus status) {
            query->deleteLater();
            const QString desktopId =
                QString::fromUtf8(query->readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
            if (status != QProcess::NormalExit || exitCode != 0 || desktopId.isEmpty()) {
                done(openerResult);
                return;
            }
            done(StartHandler(desktopId, target, openerResult));
        });
    query->start();
}

OpenResult Opener::StartHandler(const QString& desktopId, const QString& target,
                                const OpenResult& openerResult) {
    QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (file.isEmpty() && desktopId.contains(u'-')) {
        // An id "vendor-app.desktop" may stand for the file vendor/app.desktop.
        QString inFolder = desktopId;
        // Only the first '-' becomes a folder: kde-my-app.desktop is looked up as
        // kde/my-app.desktop.
        inFolder[inFolder.indexOf(u'-')] = u'/';
        file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, inFolder);
    }
    DesktopEntry entry;
    if (file.isEmpty() || !entry.Load(file))
        return openerResult;
    QStringList command = FallbackCommand(entry.m_strExec, target);
    if (command.isEmpty())
        return openerResult;
    const QString program = ResolveProgram(command.takeFirst());
    pid_t pid = 0;
    const int error = SpawnDetached(program, command, {}, {}, &pid);
    if (error != 0)
        return {OpenResult::Outcome::HandlerNotStarted, error};
    // No callback here: the link counts as opened once the handler has started, and the handler's
    // exit status is not reported.
    m_children->Watch(pid);
    return {};
}
