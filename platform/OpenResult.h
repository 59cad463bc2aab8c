#pragma once

#include <QString>

// How handing a file or a link to the desktop's opener ended.
struct OpenResult {
    enum class Outcome {
        Opened,             // the opener, or the fallback handler, took it
        NoOpener,           // xdg-open is not installed
        OpenerNotStarted,   // xdg-open could not be started; detail: the errno
        OpenerFailed,       // xdg-open ended with a status other than 0; detail: the status
        OpenerCrashed,      // xdg-open was ended by a signal; detail: the signal's number
        HandlerNotStarted,  // the fallback handler could not be started; detail: the errno
    };

    Outcome outcome = Outcome::Opened;
    int detail = 0;

    bool Opened() const { return outcome == Outcome::Opened; }
    // Why `target` was not opened, as a failure line says it.
    QString Reason(const QString& target) const;

    bool operator==(const OpenResult&) const = default;
};
