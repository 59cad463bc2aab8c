/*
 * Reads the main group of a desktop entry into plain fields and answers from them how to start it,
 * what to call it and where to show it. Load comes first and stores values whose string escapes
 * are already undone; Command then splits the Exec text by its quoting rules and expands the field
 * codes word by word. ShownIn checks the two desktop lists, and DisplayName looks for the user's
 * locale among the Name variants. Load does not reset the fields, so it expects a fresh object.
 */
#include "DesktopEntry.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>

#include "CommandLine.h"

namespace {

// The escapes of a string value (\s \n \t \r \\), applied before the Exec quoting rules.
// Any other backslash is kept for the Exec level, which has escapes of its own (\").
QString UnescapeValue(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as a plain character.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            switch (next.unicode()) {
                case 's':
                    out += u' ';
                    break;
                case 'n':
                    out += u'\n';
                    break;
                case 't':
                    out += u'\t';
                    break;
                case 'r':
                    out += u'\r';
                    break;
                case '\\':
                    out += u'\\';
                    break;
                // Both characters stay, so \" reaches SplitCommandLine intact and gives a literal
                // quote there when it stands inside quotes.
                default:
                    out += u'\\';
                    out += next;
            }
        } else {
            out += value[i];
        }
    }
    return out;
}

}  // namespace

bool DesktopEntry::Load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    m_strFileName = fileName;
    bool inMainGroup = false;
    bool hasMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Other groups, such as [Desktop Action new], can have a Name and an Exec of their
            // own, which must not overwrite the entry's. inMainGroup follows the current group,
            // while hasMainGroup stays true once set.
            inMainGroup = line == u"[Desktop Entry]";
            hasMainGroup = hasMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips blank lines, lines without = and lines with nothing before it.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Trimming comes before unescaping, so a blank written as \s at either end of the value
        // survives.
        const QString value = UnescapeValue(QStringView(line).mid(eq + 1).trimmed());
        if (key == u"Exec") {
            m_strExec = value;
            m_bHasExec = true;
        } else if (key == u"Type") {
            m_strType = value;
        } else if (key == u"Icon") {
            m_strIcon = value;
        } else if (key == u"Name") {
            m_strName = value;
        } else if (key == u"Path") {
            m_strPath = value;
        } else if (key == u"TryExec") {
            m_strTryExec = value;
        } else if (key == u"URL") {
            m_strUrl = value;
        } else if (key == u"Terminal") {
            m_bTerminal = value == u"true";
        } else if (key == u"Hidden") {
            m_bHidden = value == u"true";
        } else if (key == u"X-GNOME-Autostart-enabled") {
            // On unless the value is exactly false, whereas Terminal and Hidden need exactly true.
            m_bGnomeAutostartEnabled = value != u"false";
        } else if (key == u"OnlyShowIn") {
            // An empty OnlyShowIn still sets the optional, to a list that matches no desktop;
            // without the key it stays unset and limits nothing.
            m_onlyShowIn = value.split(u';', Qt::SkipEmptyParts);
        } else if (key == u"NotShowIn") {
            m_notShowIn = value.split(u';', Qt::SkipEmptyParts);
        } else if (key.startsWith(u"Name[") && key.endsWith(u']')) {
            // Takes what is between the brackets: Name[de] has 8 characters, so 2 are taken from
            // position 5, giving de.
            m_localNames.insert(key.mid(5, key.size() - 6), value);
        }
    }
    return hasMainGroup;
}

QStringList DesktopEntry::Command(const QStringList& files, QString* error) const {
    const auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = why;
        return QStringList();
    };
    bool ok = false;
    // Splitting comes before expansion, so a file name or icon with blanks in it stays one
    // argument.
    const QStringList words = SplitCommandLine(m_strExec, QuoteStyle::DesktopExec, &ok);
    if (!ok)
        return fail(QStringLiteral("the Exec line has an unclosed quote"));
    if (words.isEmpty())
        return fail(QStringLiteral("the Exec line is empty"));
    QStringList command;
    bool filesPlaced = false;
    for (const QString& word : words) {
        // A field code that is a whole argument may stand for several arguments or none.
        if (word == u"%F" || word == u"%U" || word == u"%f" || word == u"%u") {
            // The files go in once; a later file code adds nothing.
            if (!filesPlaced)
                command << files;
            filesPlaced = true;
            continue;
        }
        if (word == u"%i") {
            if (!m_strIcon.isEmpty())
                command << QStringLiteral("--icon") << m_strIcon;
            continue;
        }
        QString arg;
        QStringList after;  // files beyond the first of an inline %f/%u
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A % at the end of a word starts no code and is kept.
            if (word[i] != u'%' || i + 1 >= word.size()) {
                arg += word[i];
                continue;
            }
            const QChar code = word[++i];
            switch (code.unicode()) {
                case '%':
                    arg += u'%';
                    break;
                case 'f':
                case 'u':
                case 'F':
                case 'U':
                    // With files a and b, --open=%f becomes --open=a followed by b as a separate
                    // argument.
                    if (!filesPlaced && !files.isEmpty()) {
                        arg += files.first();
                        after = files.mid(1);
                    }
                    filesPlaced = true;
                    break;
                case 'c':
                    arg += m_strName;
                    break;
                case 'k':
                    arg += m_strFileName;
                    break;
                case 'i':  // only meaningful as a whole argument
                case 'd':
                case 'D':
                case 'n':
                case 'N':
                case 'v':
                case 'm':
                    break;  // deprecated codes are removed
                default:
                    return fail(QStringLiteral("the Exec line has the unknown field code %") +
                                code);
            }
        }
        // A lone code that expanded to nothing (a deprecated code) is no argument.
        const bool loneCode = word.size() == 2 && word[0] == u'%' && word[1] != u'%';
        // An empty argument written as "" has size 0, so it is not a lone code and is passed on.
        if (!(loneCode && arg.isEmpty()))
            command << arg;
        command << after;
    }
    // The user gave arguments but the entry names no place for them: pass them on at
    // the end rather than drop what was asked for.
    if (!filesPlaced)
        command << files;
    return command;
}

bool DesktopEntry::ShownIn(const QStringList& desktops) const {
    const auto any = [&desktops](const QStringList& list) {
        return std::any_of(desktops.begin(), desktops.end(),
                           [&list](const QString& desktop) { return list.contains(desktop); });
    };
    // With no desktop known, a set OnlyShowIn hides the entry, while NotShowIn has nothing to
    // match.
    if (m_onlyShowIn && !any(*m_onlyShowIn))
        return false;
    return !any(m_notShowIn);
}

QStringList DesktopEntry::LocaleCandidates(const QString& locale) {
    // lang_COUNTRY.ENCODING@MODIFIER: the encoding never takes part in the match.
    QString rest = locale;
    QString modifier;
    // The modifier is cut off first because it follows the encoding; truncating at the dot first
    // would lose it.
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString country;
    if (const qsizetype bar = rest.indexOf(u'_'); bar >= 0) {
        country = rest.mid(bar + 1);
        rest.truncate(bar);
    }
    const QString& lang = rest;
    // C.UTF-8 has become C by now, so it too gives no candidates and DisplayName falls back to the
    // plain Name.
    if (lang.isEmpty() || lang == u"C" || lang == u"POSIX")
        return {};
    QStringList out;
    // For de_AT.UTF-8@euro the order is de_AT@euro, de_AT, de@euro, de: a matching country counts
    // for more than a matching modifier.
    if (!country.isEmpty() && !modifier.isEmpty())
        out << lang + u'_' + country + u'@' + modifier;
    if (!country.isEmpty())
        out << lang + u'_' + country;
    if (!modifier.isEmpty())
        out << lang + u'@' + modifier;
    out << lang;
    return out;
}

QString DesktopEntry::DisplayName() const {
    QString locale;
    // The first variable that is not empty decides alone: with LC_ALL=C, a German LANG is not
    // looked at.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty())
            break;
    }
    for (const QString& candidate : LocaleCandidates(locale)) {
        const auto it = m_localNames.constFind(candidate);
        if (it != m_localNames.cend())
            return it.value();
    }
    return m_strName;
}
