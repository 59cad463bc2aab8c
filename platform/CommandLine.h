#pragma once

#include <QString>
#include <QStringList>

// How a quoted part of a command line writes a literal quote.
enum class QuoteStyle {
    // Two quotes inside quotes are one literal quote; backslashes are plain characters.
    // The rule Windows command lines, and so stored argument strings, follow.
    Windows,
    // A backslash inside quotes makes the next ", `, $ or \ literal (Desktop Entry Exec).
    DesktopExec,
};

// Splits a command line into arguments: blanks separate, double quotes group (an empty
// pair is an empty argument), nothing is expanded. closed is false when a quote was left
// open.
QStringList SplitCommandLine(const QString& line, QuoteStyle style, bool* closed = nullptr);
