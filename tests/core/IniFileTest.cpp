/*
 * Tests IniFile on real files in a fresh folder for each test. A save reads the file, changes the
 * text, writes a temporary next to the target and renames it over the target, so a reader sees the
 * old or the new file whole. The tests make single steps of that path fail and then check that the
 * old content is intact and no temporary remains. The last two cover the clean-up after a save
 * that was killed before its rename.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "IniFile.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// Counts the direct entries of a folder, names with a leading dot included, so a forgotten
// temporary raises the number. Subfolders count as one entry.
std::size_t CountEntries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(IniFile, ReadingAMissingFileCreatesNothing) {
    TempDir dir;
    const IniFile ini(dir.path() / "Velkor.ini");
    EXPECT_EQ(ini.GetString("Velkor", "Path1", "def", 100), "def");
    EXPECT_EQ(ini.GetInt("Velkor", "PlaySound", 1), 1);
    EXPECT_EQ(CountEntries(dir.path()), 0u);
}

TEST(IniFile, WriteCreatesFileAndKeepsForeignContent) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkor.ini";
    IniFile ini(file);
    // The temporary file sits next to the target, never in the temporary folder: the
    // rename must stay on one file system, and TMPDIR may not even exist.
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", (dir.path() / "no-such-folder").c_str(), 1);
    const bool written = ini.WriteString("Velkor", "Path1", "/usr/bin/true");
    // Put back before the assertion, which leaves the test on failure and would otherwise pass the
    // broken TMPDIR on to later tests.
    oldTmp ? ::setenv("TMPDIR", savedTmp.c_str(), 1) : ::unsetenv("TMPDIR");
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadFileText(file), "[Velkor]\nPath1=/usr/bin/true\n");

    // The file changes behind the object's back. The next write must start from what is on disk
    // now, or the [Mine] section would be lost.
    WriteFileText(file, "[Mine]\nKeep=me\n[Velkor]\nPath1=x\n");
    ASSERT_TRUE(ini.WriteString("Velkor", "Path1", "y"));
    EXPECT_EQ(ReadFileText(file), "[Mine]\nKeep=me\n[Velkor]\nPath1=y\n");
    EXPECT_EQ(ini.GetString("velkor", "PATH1", "", 100), "y");
    EXPECT_EQ(CountEntries(dir.path()), 1u) << "no temporary file is left behind";
}

TEST(IniFile, BatchedUpdateReplacesTheFileOnce) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkor.ini";
    WriteFileText(file, "[Velkor]\nHour1=1\n");
    const auto inodeBefore = fs::status(file).permissions();
    IniFile ini(file);
    // The callback makes both changes on one document, and Update saves it afterwards.
    ASSERT_TRUE(ini.Update([](IniDocument& doc) {
        doc.WriteString("Velkor", "Hour1", "2");
        doc.WriteString("Velkor", "Hour2", "3");
    }));
    EXPECT_EQ(ReadFileText(file), "[Velkor]\nHour1=2\nHour2=3\n");
    EXPECT_EQ(fs::status(file).permissions(), inodeBefore) << "the file keeps its permissions";
}

// Without write permission on the folder no temporary can be created in it, so the save fails
// before the target is touched.
TEST(IniFile, FailedWriteLeavesTheOldFileWhole) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    TempDir dir;
    const fs::path folder = dir.path() / "locked";
    fs::create_directory(folder);
    const fs::path file = folder / "Velkor.ini";
    WriteFileText(file, "[Velkor]\nHour1=1\n");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    IniFile ini(file);
    EXPECT_FALSE(ini.WriteString("Velkor", "Hour1", "2"));
    EXPECT_FALSE(ini.LastError().empty());
    EXPECT_EQ(ReadFileText(file), "[Velkor]\nHour1=1\n");
    EXPECT_EQ(CountEntries(folder), 1u);
    // Without this the clean-up could not delete the file inside, since TempDir restores the
    // permissions of its top folder only.
    fs::permissions(folder, fs::perms::owner_all);
}

TEST(IniFile, WriteThatRunsOutOfSpaceLeavesTheOldFileWhole) {
    // A file size limit makes write() fail part-way, as a full disk does, even for root.
    TempDir dir;
    const fs::path file = dir.path() / "Velkor.ini";
    const std::string old = "[Velkor]\nHour1=1\n";
    WriteFileText(file, old);
    IniFile ini(file);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Passing the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // write() returns an error instead.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The old file has 17 bytes and fits, while the new text with its 500 letters does not. Only
    // the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini.WriteString("Velkor", "Path1", std::string(500, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    // Limit and signal handler are restored before the checks, so a failure message can be written
    // in full.
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFileText(file), old);
    EXPECT_EQ(CountEntries(dir.path()), 1u);
}

TEST(IniFile, FailedRenameRemovesTheTemporaryFile) {
    // A folder where the file should be: the rename fails after the temporary
    // file was written, which also works when running as root.
    TempDir dir;
    const fs::path file = dir.path() / "Velkor.ini";
    fs::create_directory(file);
    // Also makes the folder non-empty, and shows later that its content was left alone.
    WriteFileText(file / "inside", "x");
    IniFile ini(file);
    EXPECT_FALSE(ini.WriteString("Velkor", "Hour1", "2"));
    EXPECT_EQ(CountEntries(dir.path()), 1u);
    EXPECT_EQ(ReadFileText(file / "inside"), "x");
}

TEST(IniFile, WritingThroughALinkReplacesTheTarget) {
    TempDir dir;
    const fs::path target = dir.path() / "real.ini";
    const fs::path link = dir.path() / "Velkor.ini";
    WriteFileText(target, "[Velkor]\nHour1=1\n");
    fs::create_symlink(target, link);
    IniFile ini(link);
    ASSERT_TRUE(ini.WriteString("Velkor", "Hour1", "5"));
    // A rename onto the link's own path would have put a regular file in its place and left
    // real.ini with the old value.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileText(target), "[Velkor]\nHour1=5\n");
}

// A save killed between making its temporary and the rename leaves the temporary behind.
fs::path MakeLeftover(const fs::path& folder, const std::string& fileName) {
    // mkstemp replaces the six X in place, so the string must be writable, and afterwards it holds
    // the real name.
    std::string name = (folder / ("." + fileName + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    const std::string half = "[Velkor]\nHou";
    // A short write counts as a failure too. The empty path tells the caller that the setup did
    // not work.
    const bool written = ::write(fd, half.data(), half.size()) == static_cast<ssize_t>(half.size());
    ::close(fd);
    return written ? fs::path(name) : fs::path();
}

TEST(IniFile, RemovesOnlyTheLeftoverTemporariesOfItsOwnSaves) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkor.ini";
    WriteFileText(file, "[Velkor]\nHour1=1\n");
    const fs::path leftover = MakeLeftover(dir.path(), "Velkor.ini");
    ASSERT_FALSE(leftover.empty());
    // A fixed suffix with capitals, small letters and digits, and an empty file, as if the save
    // had been killed before its first write.
    const fs::path secondLeftover = dir.path() / ".Velkor.ini.Zz09aQ";
    WriteFileText(secondLeftover, "");

    // Names a save never makes, things a save never makes, and a temporary in another folder.
    const std::vector<std::string> lookAlikes = {
        ".Velkor.ini.abc12",  ".Velkor.ini.abc1234", ".Velkor.ini.abc-12", ".Velkor.ini.abc 12",
        "Velkor.ini.abc123",  ".velkor.ini.abc123",  ".Other.ini.abc123",  ".Velkor.ini.",
        ".Velkor.iniXabc123", "Velkor.ini.bak",
    };
    // Each name breaks one part of the pattern: a suffix of 5 or 7 characters or none, a character
    // that is neither letter nor digit, a missing leading dot, other letter case, another file
    // name or another separator.
    for (const std::string& name : lookAlikes)
        WriteFileText(dir.path() / name, "keep");
    // The name fits the pattern exactly, six characters after the last dot, so only its being a
    // folder protects it. The same goes for the link below.
    fs::create_directory(dir.path() / ".Velkor.ini.dir123");
    const fs::path outside = dir.path() / "sub";
    fs::create_directory(outside);
    WriteFileText(outside / "kept.ini", "keep");
    fs::create_symlink(outside / "kept.ini", dir.path() / ".Velkor.ini.lnk123");
    // A proper leftover by name and kind, but one folder deeper; the clean-up must not descend.
    const fs::path nested = MakeLeftover(outside, "Velkor.ini");
    ASSERT_FALSE(nested.empty());

    IniFile(file).RemoveLeftoverTemporaries();

    EXPECT_FALSE(fs::exists(leftover)) << leftover;
    EXPECT_FALSE(fs::exists(secondLeftover));
    EXPECT_EQ(ReadFileText(file), "[Velkor]\nHour1=1\n");
    for (const std::string& name : lookAlikes)
        EXPECT_EQ(ReadFileText(dir.path() / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(dir.path() / ".Velkor.ini.dir123"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / ".Velkor.ini.lnk123"));
    EXPECT_EQ(ReadFileText(outside / "kept.ini"), "keep");
    EXPECT_TRUE(fs::exists(nested));
}

TEST(IniFile, LeftoversOfALinkedFileAreLookedForNextToItsTarget) {
    TempDir dir;
    const fs::path real = dir.path() / "dotfiles";
    fs::create_directory(real);
    WriteFileText(real / "velkor-settings", "[Velkor]\n");
    const fs::path link = dir.path() / "Velkor.ini";
    fs::create_symlink(real / "velkor-settings", link);
    // Where a save through the link would put its temporary.
    const fs::path leftover = MakeLeftover(real, "velkor-settings");
    ASSERT_FALSE(leftover.empty());

    IniFile(link).RemoveLeftoverTemporaries();

    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileText(real / "velkor-settings"), "[Velkor]\n");
}

}  // namespace
