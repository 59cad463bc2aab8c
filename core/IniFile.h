#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "IniDocument.h"

// The profile operations on a file path. Every change replaces the file atomically
// (a temporary file in the same folder, flushed, then renamed over the old one), so
// a crash or a full disk never leaves a half-written file.
class IniFile final : public Profile {
public:
    explicit IniFile(std::filesystem::path file);

    // At most bufferSize - 1 bytes (never splitting a UTF-8 character); the default when the
    // key is missing.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize) const override;
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const override;
    // Creates the file and the section when missing; false when the file cannot be written
    // (nothing is left behind).
    bool WriteString(std::string_view section, std::string_view key,
                     std::string_view value) override;

    // The whole file as a document; an empty one when the file is missing or unreadable.
    // Reading never creates anything.
    IniDocument Read() const;
    // Applies many edits in memory and replaces the file once. False when it cannot be
    // written; the old file is then left whole.
    bool Update(const std::function<void(IniDocument&)>& edit);

    // Removes the temporaries of saves that were killed half-way: only names of the exact
    // form a save gives them, in the folder a save writes to. Only safe while no other
    // process can be saving this file.
    void RemoveLeftoverTemporaries() const;

    const std::filesystem::path& Path() const { return m_file; }
    // Why the last write failed (errno text), empty after a success.
    const std::string& LastError() const { return m_lastError; }

private:
    bool Replace(const std::string& text);
    // The file a save replaces: the target of a link, else the file itself.
    std::filesystem::path ReplacedFile() const;

    std::filesystem::path m_file;
    std::string m_lastError;
};
