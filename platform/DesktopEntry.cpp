#include "DesktopEntry.h"

#include <QFile>
#include <QtGlobal>

#include "CommandLine.h"

namespace {

// The escapes of a string value (\s \n \t \r \\), applied before the Exec quoting rules.
QString UnescapeValue(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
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
                default:
                    out += next;  // "\\" and anything unknown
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
    bool hasExec = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = UnescapeValue(QStringView(line).mid(eq + 1).trimmed());
        if (key == u"Exec") {
            m_strExec = value;
            hasExec = true;
        } else if (key == u"Icon") {
            m_strIcon = value;
        } else if (key == u"Name") {
            m_strName = value;
        } else if (key == u"Path") {
            m_strPath = value;
        } else if (key.startsWith(u"Name[") && key.endsWith(u']')) {
            m_localNames.insert(key.mid(5, key.size() - 6), value);
        }
    }
    return hasExec;
}

QStringList DesktopEntry::Command(const QStringList& files) const {
    bool ok = false;
    const QStringList words = SplitCommandLine(m_strExec, QuoteStyle::DesktopExec, &ok);
    if (!ok || words.isEmpty())
        return {};
    QStringList command;
    bool filesPlaced = false;
    for (const QString& word : words) {
        // A field code that is a whole argument may stand for several arguments or none.
        if (word == u"%F" || word == u"%U") {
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
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != u'%' || i + 1 >= word.size()) {
                arg += word[i];
                continue;
            }
            switch (word[++i].unicode()) {
                case '%':
                    arg += u'%';
                    break;
                case 'f':
                case 'u':
                    filesPlaced = true;
                    if (!files.isEmpty())
                        arg += files.first();
                    break;
                case 'c':
                    arg += m_strName;
                    break;
                case 'k':
                    arg += m_strFileName;
                    break;
                default:
                    break;  // deprecated or unknown codes are removed
            }
        }
        // A lone code that expanded to nothing (no file, a deprecated code) is no argument.
        const bool loneCode = word.size() == 2 && word[0] == u'%' && word[1] != u'%';
        if (!(loneCode && arg.isEmpty()))
            command << arg;
    }
    // The user gave arguments but the entry names no place for them: pass them on at
    // the end rather than drop what was asked for.
    if (!filesPlaced)
        command << files;
    return command;
}

QStringList DesktopEntry::LocaleCandidates(const QString& locale) {
    // lang_COUNTRY.ENCODING@MODIFIER: the encoding never takes part in the match.
    QString rest = locale;
    QString modifier;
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
    if (lang.isEmpty() || lang == u"C" || lang == u"POSIX")
        return {};
    QStringList out;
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
