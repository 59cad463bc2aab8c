#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Opens a web link with the desktop's default handler and tells whether that worked, in
// the old shell's result convention: above 32 is success, anything else an error code.
//
// xdg-open is run and its exit status read; QDesktopServices::openUrl cannot be used, it
// reports success as soon as the opener has started. When the opener fails, the default
// application for text/html (xdg-mime) is started directly: its Exec line cut at the first
// field code, the link appended as one more argument, no shell in between.
//
// Openers run in the background; the result comes from the event loop. The object lives
// as long as the application, so closing the window that asked does not kill an opener
// that is still handing the link to a browser.
class LinkOpener final : public QObject {
    Q_OBJECT

public:
    static constexpr int kOpened = 33;         // any value above 32 means opened
    static constexpr int kFileNotFound = 2;    // ERROR_FILE_NOT_FOUND
    static constexpr int kNoAssociation = 31;  // SE_ERR_NOASSOC

    using Done = std::function<void(int result)>;

    // The one opener of the process, owned by the application object.
    static LinkOpener& Instance();

    // Starts opening `target`; `done` runs once, later, with the result.
    void Open(const QString& target, Done done);

    // The fallback's command: `exec` (a Desktop Entry Exec value) cut at its first field
    // code (at the opening quote of a quoted one), split by the Exec quoting rules, "%%"
    // read as "%", and `target` added as the last argument, unchanged. Empty when nothing
    // runnable is left.
    static QStringList FallbackCommand(const QString& exec, const QString& target);

    // The error code for a failed run of xdg-open: its "file not found" is 2, its "no
    // tool or handler" (and no xdg-open at all) is 31; other statuses are passed on, a
    // crash as 128 + signal, so they read as unknown errors.
    static int CodeForOpenerFailure(bool started, bool crashed, int exitCode);

private:
    explicit LinkOpener(QObject* parent);

    void Fallback(const QString& target, int openerCode, const Done& done);
    static int StartFallback(const QString& desktopId, const QString& target, int openerCode);
};
