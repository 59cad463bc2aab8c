/*
 * Checks the way of a GroupTable to the settings file and back. SaveSettings and LoadSettings work
 * on an IniDocument, while SaveSettingsFile and LoadSettingsFile do the same for a path, so a test
 * can use either text or a real file. Most tests save a table, load it into another one and
 * compare the two. Others fix the exact bytes, the defaults, the quoting of difficult texts and
 * the place of the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "IniDocument.h"
#include "IniFile.h"
#include "Settings.h"
#include "TempDir.h"
#include "WorkedExample.h"

namespace fs = std::filesystem;

namespace {

GroupTable WorkedExampleTable() {
    GroupTable t;
    FillWorkedExample(t);
    return t;
}

TEST(Settings, SaveWritesTheWorkedExampleByteForByte) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkor.ini";
    ASSERT_TRUE(SaveSettingsFile(WorkedExampleTable(), file));
    // The comparison covers key order, spelling and line ends, so any change to the written format
    // has to change the fixture as well.
    EXPECT_EQ(ReadFileText(file), ReadFileText(fs::path(VELKOR_FIXTURES) / "worked-example.ini"));

    GroupTable loaded;
    // Loading has to overwrite what the table held; a name it skipped would stay "junk" and fail
    // the comparison.
    loaded.m_strGroupName.fill("junk");
    LoadSettingsFile(loaded, file);
    EXPECT_EQ(loaded, WorkedExampleTable());
}

TEST(Settings, MissingFileGivesDefaultsAndASaveWritesAll82Keys) {
    TempDir dir;
    const fs::path file = dir.path() / "sub" / "Velkor.ini";
    // Starts from a filled table on purpose: loading a missing file must set the values back to
    // defaults, not leave them as they are.
    GroupTable loaded = WorkedExampleTable();
    LoadSettingsFile(loaded, file);
    EXPECT_EQ(loaded, GroupTable());
    EXPECT_FALSE(fs::exists(file));

    ASSERT_TRUE(SaveSettingsFile(loaded, file)) << "the configuration folder is created";
    const IniDocument doc = IniDocument::Parse(ReadFileText(file));
    const std::string text = ReadFileText(file);
    // One header and 82 keys: 5 groups with 6 values each make 30, 25 programs with path and
    // arguments make 50, and 2 settings apply to the whole table.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 83);
    EXPECT_EQ(doc.Find("Velkor", "GroupName5"), "Program Group5");
    EXPECT_EQ(doc.Find("Velkor", "Arguments25"), "");
    EXPECT_EQ(doc.Find("Velkor", "PlaySound"), "1");
}

TEST(Settings, HandEditedValuesLoadAndSaveBack) {
    IniDocument doc = IniDocument::Parse(
        "[Other]\nPath1=not ours\n"
        "[velkor]\n"
        "hour3=07\n"
        "GROUPNAME2=\n"
        "Path14=/opt/fourth of group two\n"
        "Path1=" +
        std::string(120, 'p') +
        "\n"
        "GroupName1=" +
        std::string(60, 'n') +
        "\n"
        "Hour1=30\n"
        "Arguments2=" +
        std::string(120, 'a') +
        "\n"
        "Arguments3=" +
        std::string(60, 'b') +
        "\n"
        "GroupIcon2=70\n"
        "Minute4=-3\n"
        "Unknown=stays\n");
    GroupTable t;
    LoadSettings(t, doc);
    EXPECT_EQ(t.m_nHour[2], 7);
    EXPECT_EQ(t.m_strGroupName[1], "") << "an empty value is not the default";
    // Keys count from 1 and the array from 0, so Path14 is entry 13, which is 2 * 5 + 3.
    EXPECT_EQ(t.m_strPath[13], "/opt/fourth of group two") << "program 3 of group 2";
    EXPECT_EQ(t.m_strPath[0], std::string(120, 'p')) << "texts are read whole";
    EXPECT_EQ(t.m_strGroupName[0], std::string(60, 'n'));
    EXPECT_EQ(t.m_strArguments[1], std::string(120, 'a'));
    EXPECT_EQ(t.m_strArguments[2], std::string(60, 'b'));
    // Numbers outside the usual range, such as hour 30 or minute -3, are loaded as they stand and
    // not clamped.
    EXPECT_EQ(t.m_nHour[0], 30);
    EXPECT_EQ(t.m_nGroupIcon[1], 70);
    EXPECT_EQ(t.m_nMinute[3], -3);

    SaveSettings(t, doc);
    // The number is written afresh from the table, so "07" comes back as "7".
    EXPECT_EQ(doc.Find("Velkor", "Hour3"), "7");
    EXPECT_EQ(doc.Find("Velkor", "Path1"), std::string(120, 'p'));
    EXPECT_EQ(doc.Find("Velkor", "Minute4"), "-3");
    EXPECT_EQ(doc.Find("Velkor", "Unknown"), "stays");
    EXPECT_EQ(doc.Find("Other", "Path1"), "not ours");
    const std::string text = doc.Render();
    EXPECT_NE(text.find("hour3=7\n"), std::string::npos) << "the file's spelling of a key stays";
    // The empty name is saved as empty, so the next load does not bring the default name back.
    EXPECT_NE(text.find("GROUPNAME2=\n"), std::string::npos);
}

// Long Linux paths (Flatpak exports, AppImages) and non-Latin names survive a restart.
TEST(Settings, LongTextsSurviveASaveAndALoad) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkor.ini";
    GroupTable t;
    std::string cyrillic;
    for (int i = 0; i < 40; ++i)
        cyrillic += "Ж";  // two bytes each
    t.m_strPath[4] =
        "/var/lib/flatpak/exports/share/applications/" + std::string(68, 'x') + ".desktop";
    // Guards the setup: 44 characters of folder, 68 letters and 8 for ".desktop" make 120.
    ASSERT_EQ(t.m_strPath[4].size(), 120u);
    t.m_strArguments[4] = std::string(150, 'a');
    // 40 letters of two bytes each, so 80 bytes; a cut anywhere on the way would show in the
    // comparison.
    t.m_strGroupName[4] = cyrillic;
    ASSERT_TRUE(SaveSettingsFile(t, file));
    GroupTable back;
    LoadSettingsFile(back, file);
    EXPECT_EQ(back, t);
    EXPECT_EQ(back.m_strGroupName[4], cyrillic);
}

// Texts the reader would change come back unchanged after a save and a load.
class RoundTripTest : public ::testing::TestWithParam<std::string> {};

// The same text goes through an argument and a group name, as both must be protected from the
// reader's trimming and quote removal.
TEST_P(RoundTripTest, ValueSurvivesSaveAndLoad) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkor.ini";
    GroupTable t;
    t.m_strArguments[7] = GetParam();
    t.m_strGroupName[3] = GetParam();
    ASSERT_TRUE(SaveSettingsFile(t, file));
    GroupTable back;
    LoadSettingsFile(back, file);
    EXPECT_EQ(back.m_strArguments[7], GetParam());
    EXPECT_EQ(back.m_strGroupName[3], GetParam());
}

// Rows with outer blanks or a matching pair of outer quotes would be changed by the reader if
// written bare. The others check that a lone, unmatched or inner quote also comes through.
INSTANTIATE_TEST_SUITE_P(Texts, RoundTripTest,
                         ::testing::Values("\"/home/me/My Notes/week.txt\"", "\"a\" \"b\"",
                                           " leading blank", "trailing blank ", "\ttab", "'single'",
                                           "\"", "\"\"", "''", "\"half",
                                           "\"/path with blank\" --flag", "plain", "", "a=b",
                                           "\"mixed'"));

TEST(Settings, OnlyTextsTheReaderWouldChangeGetQuotes) {
    // The reader removes one outer pair of quotes, so a second pair is added for it to remove, and
    // the text's own quotes survive.
    EXPECT_EQ(EncodeProfileText("\"/x y\""), "\"\"/x y\"\"");
    EXPECT_EQ(EncodeProfileText(" a"), "\" a\"");
    // Begins with a quote but ends with a letter. The reader leaves such a text alone, so it is
    // written bare.
    EXPECT_EQ(EncodeProfileText("\"x\" --flag"), "\"x\" --flag");
    // A single quote is no pair, since the same character cannot both open and close.
    EXPECT_EQ(EncodeProfileText("\""), "\"");
    EXPECT_EQ(EncodeProfileText(""), "");
}

TEST(Settings, FailedSaveKeepsTheOldFile) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkor.ini";
    fs::create_directory(file);  // cannot be replaced by a file
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveSettingsFile(WorkedExampleTable(), file));
    const std::string err = testing::internal::GetCapturedStderr();
    // One failed save reports exactly one line, and that line must name the file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Velkor.ini"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(Settings, FileLivesInTheConfigurationFolder) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the pointers from getenv.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "/some/where", 1);
    EXPECT_EQ(SettingsFilePath(), fs::path("/some/where/Velkor.ini"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SettingsFilePath(), fs::path("/home/someone/.config/Velkor.ini"));
    ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
