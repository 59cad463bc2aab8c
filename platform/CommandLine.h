#pragma once

#include <QString>
#include <QStringList>

// How a quoted part of a command line writes a literal quote.
enum class QuoteStyle {
    // The Windows command-line rule that stored argument strings were written for:
    // 2n backslashes before a quote give n backslashes and the quote still groups,
    // 2n+1 give n backslashes and a literal quote; two quotes inside quotes are one
    // literal quote. Backslashes anywhere else are plain characters.
    Windows,
    // A backslash inside quotes makes the next ", `, $ or \ literal (Desktop Entry Exec).
    DesktopExec,
};

// Splits a command line into arguments: blanks separate, double quotes group (an empty
// pair is an empty argument), nothing is expanded. closed is false when a quote was left
// open.
QStringList SplitCommandLine(const QString& line, QuoteStyle style, bool* closed = nullptr);
