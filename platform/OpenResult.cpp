/*
 * Turns the outcome of an opening into the text of a failure line, reading detail as an errno, an
 * exit status or a signal number depending on the outcome.
 */
#include "OpenResult.h"

#include <cstring>

QString OpenResult::Reason(const QString& target) const {
    const QString error = QString::fromLocal8Bit(std::strerror(detail));
    switch (outcome) {
        case Outcome::Opened:
            break;
        case Outcome::NoOpener:
            return QStringLiteral("xdg-open is not installed (package xdg-utils)");
        case Outcome::OpenerNotStarted:
            return QStringLiteral("xdg-open cannot be started: ") + error;
        case Outcome::OpenerFailed:
            return QStringLiteral("xdg-open \"%1\" failed with exit status %2")
                .arg(target)
                .arg(detail);
        case Outcome::OpenerCrashed:
            return QStringLiteral("xdg-open \"%1\" was ended by signal %2").arg(target).arg(detail);
        case Outcome::HandlerNotStarted:
            return QStringLiteral("the web browser cannot be started: ") + error;
    }
    // Reached for Opened, whose case breaks out of the switch, so a success gives a null string.
    return {};
}
