/*
 * Builds the systemd scope name for a started program, and derives a desktop ID from an entry
 * file's path. ProgramScopeName escapes the ID it is given through ScopeNamePart and fits it
 * between a fixed prefix and a random suffix, shortening the ID where the whole would be too long.
 */
#include "ScopeUnitName.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// systemd's limit for a unit name, the ".scope" included.
constexpr qsizetype kUnitNameMax = 255;

bool Plain(char c, bool first) {
    if (first && c == '.')
        return false;
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
           c == '_' || c == '.';
}

}  // namespace

QString ScopeNamePart(const QString& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const QByteArray bytes = text.toUtf8();
    QString escaped;
    escaped.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (Plain(c, i == 0)) {
            escaped += QLatin1Char(c);
            continue;
        }
        // Unsigned, so that a byte of 0x80 or more still gives an index from 0 to 15; '-' (0x2d)
        // becomes \x2d.
        const auto byte = static_cast<unsigned char>(c);
        escaped += QStringLiteral("\\x");
        escaped += QLatin1Char(kHex[byte >> 4]);
        escaped += QLatin1Char(kHex[byte & 0xf]);
    }
    return escaped;
}

QString ProgramScopeName(const QString& id, quint64 random) {
    const QString prefix = QStringLiteral("app-velkor-");
    const QString suffix = QStringLiteral("-%1.scope").arg(random, 16, 16, QLatin1Char('0'));
    QString part = ScopeNamePart(id);
    // The prefix takes 11 characters and the suffix 23, which leaves 221 for the ID.
    const qsizetype room = kUnitNameMax - prefix.size() - suffix.size();
    if (part.size() > room) {
        part.truncate(room);
        // An escape is four characters; a cut one would read as a different byte.
        const qsizetype escape = part.lastIndexOf(QStringLiteral("\\"));
        // Each backslash in part starts an escape, as a literal one is itself escaped; a tail such
        // as \x2 has 3 characters and is dropped.
        if (escape >= 0 && part.size() - escape < 4)
            part.truncate(escape);
    }
    return prefix + part + suffix;
}

QString DesktopId(const QString& path) {
    QString id = QFileInfo(path).fileName();
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        // The closing slash keeps a sibling folder such as applications-old from matching.
        const QString below = folder.endsWith(u'/') ? folder : folder + u'/';
        if (path.startsWith(below)) {
            id = path.mid(below.size()).replace(u'/', u'-');
            break;
        }
    }
    if (id.endsWith(QStringLiteral(".desktop")))
        id.chop(8);
    return id;
}
