#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "GroupTable.h"
#include "Profile.h"

// Fills every field of the table from the profile; missing keys give the defaults.
void LoadSettings(GroupTable& groups, const Profile& profile);
// Writes all 82 keys, in their fixed order.
void SaveSettings(const GroupTable& groups, Profile& profile);

// How a text is stored so that it reads back unchanged: the reader drops blanks around
// a value and one enclosing pair of quotes, so such texts get one more pair of quotes.
std::string EncodeProfileText(std::string_view text);

// "Velkor.ini" in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::filesystem::path SettingsFilePath();

// The file forms: one read and one atomic replace per call. A failed save leaves the
// old file whole, prints one warning line on stderr and returns false.
void LoadSettingsFile(GroupTable& groups, const std::filesystem::path& file);
bool SaveSettingsFile(const GroupTable& groups, const std::filesystem::path& file);
