/*
 * Walks the line once, character by character, gathering the current argument and storing it at
 * each blank outside quotes. The two quote styles differ only in how a literal quote or backslash
 * is written, so their branches come before the shared handling of quotes and blanks.
 */
#include "CommandLine.h"

QStringList SplitCommandLine(const QString& line, QuoteStyle style, bool* closed) {
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool hasArg = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const bool hasNext = i + 1 < line.size();
        if (style == QuoteStyle::Windows && c == u'\\') {
            qsizetype end = i;
            while (end < line.size() && line[end] == u'\\')
                ++end;
            const qsizetype run = end - i;
            const bool beforeQuote = end < line.size() && line[end] == u'"';
            // Before a quote, three backslashes give one and a literal quote, while two give one
            // and leave the quote to group.
            current += QString(beforeQuote ? run / 2 : run, u'\\');
            hasArg = true;
            if (beforeQuote && run % 2 == 1) {
                current += u'"';
                i = end;
            } else {
                i = end - 1;  // an even run leaves the quote to group as usual
            }
        } else if (inQuotes && hasNext && style == QuoteStyle::Windows && c == u'"' &&
                   line[i + 1] == u'"') {
            // Inside quotes, "a""b" gives a"b and the quotes stay open.
            current += u'"';
            ++i;
        } else if (inQuotes && hasNext && style == QuoteStyle::DesktopExec && c == u'\\' &&
                   QStringView(u"\"`$\\").contains(line[i + 1])) {
            current += line[++i];
        } else if (c == u'"') {
            inQuotes = !inQuotes;
            // Marks an argument even if no character follows, so "" is kept as an empty one.
            hasArg = true;
        } else if (!inQuotes && (c == u' ' || c == u'\t' || c == u'\n')) {
            if (hasArg)
                args << current;
            current.clear();
            hasArg = false;
        } else {
            current += c;
            hasArg = true;
        }
    }
    if (hasArg)
        args << current;
    if (closed != nullptr)
        *closed = !inQuotes;
    return args;
}
