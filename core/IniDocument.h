#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Profile.h"

// An INI text held in memory, read and edited by the private-profile rules:
// names match without regard to case, blanks around names and values are ignored,
// a value's enclosing pair of quotes is dropped on reading, the first of two equal
// sections or keys wins. A line ends in LF, CR LF or a lone CR (old Mac files), and
// the kinds may be mixed. Every line the document does not rewrite renders back byte
// for byte with its own line end; a line it writes ends in LF.
class IniDocument final : public Profile {
public:
    IniDocument() = default;
    static IniDocument Parse(std::string_view text);
    std::string Render() const;

    // The value as the profile reader gives it, or nothing when the key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize) const override;
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const override;
    // Keeps a value only up to its first line break and then gives false.
    bool WriteString(std::string_view section, std::string_view key,
                     std::string_view value) override;

private:
    struct Line {
        std::string text;        // without its line end
        std::string end = "\n";  // as read; a last line without one gets LF
    };
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::size_t sectionLine, std::string_view key) const;

    bool m_hasBom = false;
    std::vector<Line> m_lines;
};

// Cuts a UTF-8 text to at most maxBytes bytes without splitting a character.
std::string TruncateUtf8(std::string_view text, std::size_t maxBytes);
// C's atoi over 32 bits: leading blanks, a sign, the digits up to the first other
// character; no digits gives 0 and overflow wraps around.
int ParseProfileInt(std::string_view text);
