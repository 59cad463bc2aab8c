/*
 * Moves the settings between a GroupTable and a profile, and locates, loads and saves the file
 * that holds them. Loader and Saver are visitors for the same ForEachSetting walk, so reading and
 * writing cannot differ in keys or order. SaveSettingsFile sets all keys inside one Update, which
 * replaces the file once instead of once per key.
 */
#include "Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "IniFile.h"
#include "SettingsKeys.h"

namespace {

struct Loader {
    const Profile& profile;
    // Texts are read whole: the old read limits (99 and 49 bytes) cut long paths and
    // non-Latin names at the next start.
    void Text(const std::string& key, std::string& field, const std::string& def) {
        field = profile.GetString(kSettingsSection, key, def, kWholeText);
    }
    void Int(const std::string& key, int& field, int def) {
        field = profile.GetInt(kSettingsSection, key, def);
    }
};

// The default goes unused: a field is written even when it equals its default, so the file lists
// every key.
struct Saver {
    Profile& profile;
    void Text(const std::string& key, const std::string& field, const std::string&) {
        profile.WriteString(kSettingsSection, key, EncodeProfileText(field));
    }
    void Int(const std::string& key, int field, int) {
        profile.WriteString(kSettingsSection, key, std::to_string(field));
    }
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

void LoadSettings(GroupTable& groups, const Profile& profile) {
    ForEachSetting(groups, Loader{profile});
}

void SaveSettings(const GroupTable& groups, Profile& profile) {
    ForEachSetting(groups, Saver{profile});
}

std::string EncodeProfileText(std::string_view text) {
    // A text with its own quotes, such as "a b", is stored as ""a b"", and the reader takes off
    // just the outer pair. A single quote character is no pair to the reader either and is stored
    // as it is.
    const bool quoted = text.size() >= 2 && text.front() == text.back() &&
                        (text.front() == '"' || text.front() == '\'');
    const bool padded = !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
    if (!quoted && !padded)
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

std::filesystem::path SettingsFilePath() {
    std::filesystem::path folder;
    // A relative path is ignored, as the XDG rules demand, and the home folder is used instead.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // Without a usable HOME the password database names the home folder, and /tmp serves if
        // the user has no entry.
        if (home == nullptr || home[0] == '\0') {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw != nullptr ? pw->pw_dir : "/tmp";
        }
        folder = std::filesystem::path(home) / ".config";
    }
    return folder / "Velkor.ini";
}

void LoadSettingsFile(GroupTable& groups, const std::filesystem::path& file) {
    LoadSettings(groups, IniFile(file).Read());
}

bool SaveSettingsFile(const GroupTable& groups, const std::filesystem::path& file) {
    std::error_code ec;
    // A failure here is not reported on its own: without the folder the save below fails and
    // prints the reason.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    IniFile ini(file);
    if (ini.Update([&](IniDocument& doc) { SaveSettings(groups, doc); }))
        return true;
    std::cerr << "velkor: could not save the settings to " << file.string() << ": "
              << ini.LastError() << '\n';
    return false;
}
