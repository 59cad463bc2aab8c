// libFuzzer target for the INI document: each input is parsed, every key it holds is read
// with every buffer size, one key is written, and the result is rendered and parsed again.
// Built (target velkor_ini_fuzz, fuzz preset) and run by scripts/fuzz.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "IniDocument.h"
#include "Settings.h"

namespace {

// Stops the run at the first broken rule, naming its line.
#define Check(ok)                                                       \
    do {                                                                \
        if (!(ok)) {                                                    \
            std::fprintf(stderr, "broken rule at line %d\n", __LINE__); \
            std::abort();                                               \
        }                                                               \
    } while (false)

// Lines with their line ends (LF, CR LF or a lone CR); the last may have none.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") + 1 - first);
}

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return s;
}

// Every (section, key) a reader finds: keys before the first section and keys of a
// later section of an earlier section's name are not.
std::vector<std::pair<std::string, std::string>> Keys(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<std::string> seen;
    std::string section;
    bool readable = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string raw = WithoutLineEnd(lines[i]);
        if (i == 0 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0)
            raw.erase(0, 3);
        const std::string line = Trimmed(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            section = Trimmed(line.substr(1, line.find(']') - 1));
            readable = true;
            for (const std::string& name : seen)
                readable = readable && name != Lower(section);
            seen.push_back(Lower(section));
        } else if (const auto eq = line.find('='); eq != std::string::npos && readable) {
            keys.emplace_back(section, Trimmed(line.substr(0, eq)));
        }
    }
    return keys;
}

bool SafeName(const std::string& name) {
    return !name.empty() && name == Trimmed(name) && name[0] != ';' && name[0] != '[' &&
           name.find_first_of("=\r\n]") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string key = input.ConsumeRandomLengthString(16);
    const std::string value = input.ConsumeRandomLengthString(64);
    const std::string text = input.ConsumeRemainingBytesAsString();

    IniDocument doc = IniDocument::Parse(text);
    const std::string rendered = doc.Render();
    // Untouched, the text comes back byte for byte; a last line gets its line end.
    const bool open =
        !text.empty() && text.back() != '\n' && text.back() != '\r' && text != "\xEF\xBB\xBF";
    Check(rendered == text + (open ? "\n" : ""));

    // A byte order mark stays in front and is no line of its own.
    const std::string bom = "\xEF\xBB\xBF";
    const bool hasBom = rendered.compare(0, 3, bom) == 0;
    const std::vector<std::string> before = SplitLines(hasBom ? rendered.substr(3) : rendered);
    const auto keys = Keys(before);
    for (const auto& [section, name] : keys) {
        const auto found = doc.Find(section, name);
        Check(found.has_value());
        for (std::size_t buffer = 0; buffer <= found->size() + 1; ++buffer) {
            const std::string got = doc.GetString(section, name, "default", buffer);
            Check(buffer == 0 ? got.empty() : got.size() <= buffer - 1);
            Check(found->compare(0, got.size(), got) == 0);
            // A cut steps back over at most three bytes, to a character's start.
            Check(got.size() == found->size() || got.size() + 4 >= buffer);
        }
        (void)doc.GetInt(section, name, 0);
    }

    // Write a key of the text, or a new one, in one of its sections or a new one.
    std::string section = keys.empty() ? "Velkor" : keys[size % keys.size()].first;
    std::string name = SafeName(key) ? key : (keys.empty() ? "Path1" : keys.back().second);
    if (!SafeName(section) || !SafeName(name)) {
        section = "Velkor";
        name = "Path1";
    }
    if (value.find_first_of("\r\n") != std::string::npos)
        return 0;  // one line per value: line ends cannot be stored
    doc.WriteString(section, name, EncodeProfileText(value));
    Check(doc.Find(section, name) == value);

    // The write owns one line (replaced or added) or two (a new section); the rest stays.
    const std::string after = doc.Render();
    Check(after.compare(0, 3, bom) == 0 || !hasBom);
    const std::vector<std::string> lines = SplitLines(hasBom ? after.substr(3) : after);
    std::size_t head = 0;
    while (head < before.size() && head < lines.size() && before[head] == lines[head])
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < lines.size() - head &&
           before[before.size() - 1 - tail] == lines[lines.size() - 1 - tail])
        ++tail;
    const std::size_t removed = before.size() - head - tail;
    const std::size_t added = lines.size() - head - tail;
    // Nothing changes when the key already held that very line.
    Check((removed == 0 && added == 0) || (removed <= 1 && added >= 1 && added <= 2));
    Check(removed == 0 || added == 1);

    const IniDocument again = IniDocument::Parse(after);
    Check(again.Render() == after);
    Check(again.Find(section, name) == value);
    return 0;
}
