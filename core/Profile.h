#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A buffer size for GetString that reads a value whole.
inline constexpr std::size_t kWholeText = std::string_view::npos;

// The three profile operations the settings are read and written through.
class Profile {
public:
    virtual ~Profile() = default;

    // At most bufferSize - 1 bytes (never splitting a UTF-8 character); the default
    // when the key is missing.
    virtual std::string GetString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue, std::size_t bufferSize) const = 0;
    virtual int GetInt(std::string_view section, std::string_view key, int defaultValue) const = 0;
    virtual bool WriteString(std::string_view section, std::string_view key,
                             std::string_view value) = 0;
};
