/*
 * Splits a text into lines with their ends, finds and edits keys by scanning those lines, and
 * joins them again. Parse fills the line list and Render writes it out; no index is kept, so each
 * search classifies the stored lines afresh and an edit has nothing else to update. Find runs
 * FindSection and then FindKey, and the two getters build on Find. WriteString uses the same two
 * searches to choose between replacing a line, inserting one and appending a section.
 */
#include "IniDocument.h"

#include <cstdint>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// What a line is to the profile reader.
struct LineView {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;
    std::string_view value;
};

// The returned views point into the given text, so they hold only while that line is unchanged.
// Blank lines, ';' lines and lines without '=' come out as Other, which the searches pass over.
// The split is at the first '=': " Path1 = a=b" gives the name "Path1" and the value "a=b".
LineView Classify(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';')
        return {};
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        // A header without ']' still opens a section, named by the rest of the line; text after
        // the ']' is ignored, so "[A] x" names "A".
        if (const auto close = inner.find(']'); close != std::string_view::npos) {
            inner = inner.substr(0, close);
        }
        return {LineView::Section, Trim(inner), {}};
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return {};
    return {LineView::Key, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

std::string_view DropEnclosingQuotes(std::string_view v) {
    // The size test keeps a lone quote from counting as both ends of a pair. Only one pair comes
    // off, so ""a"" reads as "a" with its quotes; EncodeProfileText relies on this.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\'')) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

std::string TruncateUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return std::string(text);
    // text[cut] is the first byte left out, and it exists because the text is longer than the
    // limit. If it is a continuation byte, the cut lies inside a character: "aé" has 3 bytes, and
    // with a limit of 2 the cut steps back to 1 and leaves "a".
    std::size_t cut = maxBytes;
    // Step back over at most three continuation bytes to the start of the character
    // that would be split; junk that is not UTF-8 is cut where the limit says.
    for (int back = 0;
         back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) {
        --cut;
    }
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        cut = maxBytes;
    return std::string(text.substr(0, cut));
}

int ParseProfileInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned, because overflow of a signed int would be undefined, while this wraps:
    // "4294967297" gives 1.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    return static_cast<int>(negative ? 0u - value : value);
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    // A byte order mark left in place would become part of the first line, and a "[section]" there
    // would no longer start with '['. Render puts the mark back.
    if (text.substr(0, kBom.size()) == kBom) {
        doc.m_hasBom = true;
        text.remove_prefix(kBom.size());
    }
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        // The last line has no end of its own and takes the default LF of Line, so a line appended
        // later cannot run into it.
        if (end == std::string_view::npos) {
            doc.m_lines.push_back({std::string(text)});
            break;
        }
        // CR LF counts as one end; taken as two, it would add an empty line between each pair of
        // lines in such a file.
        const std::size_t endLength = text.substr(end, 2) == "\r\n" ? 2 : 1;
        doc.m_lines.push_back(
            {std::string(text.substr(0, end)), std::string(text.substr(end, endLength))});
        text.remove_prefix(end + endLength);
    }
    return doc;
}

std::string IniDocument::Render() const {
    std::string out;
    if (m_hasBom)
        out += kBom;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const LineView v = Classify(m_lines[i].text);
        if (v.kind == LineView::Section && EqualNoCase(v.name, section))
            return i;
    }
    return std::nullopt;
}

// Stops at the next header, whatever its name. Keys under a second section of the same name are
// therefore not found, even when the first lacks them.
std::optional<std::size_t> IniDocument::FindKey(std::size_t sectionLine,
                                                std::string_view key) const {
    for (std::size_t i = sectionLine + 1; i < m_lines.size(); ++i) {
        const LineView v = Classify(m_lines[i].text);
        if (v.kind == LineView::Section)
            break;
        if (v.kind == LineView::Key && EqualNoCase(v.name, key))
            return i;
    }
    return std::nullopt;
}

// A key with an empty value gives an empty string, not nullopt. GetString then returns that empty
// text instead of the default, while GetInt falls back to its default.
std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
    const auto sectionLine = FindSection(section);
    if (!sectionLine)
        return std::nullopt;
    const auto keyLine = FindKey(*sectionLine, key);
    if (!keyLine)
        return std::nullopt;
    return std::string(DropEnclosingQuotes(Classify(m_lines[*keyLine].text).value));
}

std::string IniDocument::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, std::size_t bufferSize) const {
    if (bufferSize == 0)
        return {};
    const auto value = Find(section, key);
    if (!value) {
        // The Windows reader hands back the default without its trailing blanks.
        while (!defaultValue.empty() && (defaultValue.back() == ' ' || defaultValue.back() == '\t'))
            defaultValue.remove_suffix(1);
    }
    // The size counts a terminator as in the Windows call, so 5 leaves room for 4 bytes. With
    // kWholeText the limit is npos - 1, and nothing is cut.
    return TruncateUtf8(value ? std::string_view(*value) : defaultValue, bufferSize - 1);
}

int IniDocument::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    const auto value = Find(section, key);
    // A key with nothing after '=' reads as missing, as the Windows reader does.
    if (!value || value->empty())
        return defaultValue;
    return ParseProfileInt(*value);
}

bool IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // A value is one line: a line break in it would start a line of its own, which reads
    // back as another key (a file name "x\nPath2=/bin/evil" would add a program).
    const auto lineBreak = value.find_first_of("\r\n");
    const bool whole = lineBreak == std::string_view::npos;
    value = value.substr(0, lineBreak);
    const auto sectionLine = FindSection(section);
    if (!sectionLine) {
        std::string header(1, '[');
        header += section;
        header += ']';
        m_lines.push_back({std::move(header)});
        m_lines.push_back({std::string(key) + "=" + std::string(value)});
        return whole;
    }
    if (const auto keyLine = FindKey(*sectionLine, key)) {
        // Keep the file's own spelling of the key.
        const std::string name(Classify(m_lines[*keyLine].text).name);
        // The name was copied first because Classify's view points into the line overwritten here.
        // Spacing and quotes of the old line are not kept.
        m_lines[*keyLine] = Line{name + "=" + std::string(value)};
        return whole;
    }
    // A new key goes right after the last key of the section, or under the header if there is
    // none, so blank lines and comments before the next header stay below it. With the header at
    // 0, a key at 1, a blank at 2 and the next header at 3, it is inserted at 2.
    std::size_t insertAt = *sectionLine + 1;
    for (std::size_t i = *sectionLine + 1; i < m_lines.size(); ++i) {
        const LineView v = Classify(m_lines[i].text);
        if (v.kind == LineView::Section)
            break;
        if (v.kind == LineView::Key)
            insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   Line{std::string(key) + "=" + std::string(value)});
    return whole;
}
