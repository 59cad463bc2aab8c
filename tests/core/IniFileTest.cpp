#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <filesystem>

#include "IniFile.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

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
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", (dir.path() / "no-such-folder").c_str(), 1);
    const bool written = ini.WriteString("Velkor", "Path1", "/usr/bin/true");
    oldTmp ? ::setenv("TMPDIR", savedTmp.c_str(), 1) : ::unsetenv("TMPDIR");
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadFileText(file), "[Velkor]\nPath1=/usr/bin/true\n");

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
    ASSERT_TRUE(ini.Update([](IniDocument& doc) {
        doc.WriteString("Velkor", "Hour1", "2");
        doc.WriteString("Velkor", "Hour2", "3");
    }));
    EXPECT_EQ(ReadFileText(file), "[Velkor]\nHour1=2\nHour2=3\n");
    EXPECT_EQ(fs::status(file).permissions(), inodeBefore) << "the file keeps its permissions";
}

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
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini.WriteString("Velkor", "Path1", std::string(500, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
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
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileText(target), "[Velkor]\nHour1=5\n");
}

}  // namespace
