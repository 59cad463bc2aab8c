/*
 * Exercises IniDocument on text in memory, without touching a disk. Parse splits the text into
 * lines, Find and the Get methods look values up by section and key, WriteString changes or adds
 * one line, and Render gives the text back. Most tests compare whole rendered texts, because a
 * write has to leave comments, unknown keys, blank lines and their line ends as they were. The
 * parameterized suites repeat one check over line ends, number texts and malformed files.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "IniDocument.h"

namespace {

// One text collects the lookup rules: blanks around section names, keys and values are dropped,
// letter case is ignored, the first of two equal keys wins, and one matching pair of outer quotes
// is removed.
TEST(IniDocument, ReadsByTheProfileRules) {
    const IniDocument doc = IniDocument::Parse(
        "; comment\n"
        "Orphan=before any section\n"
        "[Other]\n"
        "Key=other section\n"
        "  [ velkor ]  \n"
        "  KEY  =  padded value  \n"
        "key=second of two equal keys\n"
        "Quoted=\"  inside quotes  \"\n"
        "Single='single'\n"
        "Mixed=\"open only\n"
        "Inner=a \"b\" c\n"
        "Tabbed\t= /bin/x\t\r\n"
        "QuotedEmpty=\"\"\n"
        "ZULU=upper case up to Z\n"
        ";Commented=yes\n"
        "no equals sign here\n"
        "Empty=\n"
        "[VELKOR]\n"
        "Later=second section of the same name\n");
    EXPECT_EQ(doc.Find("Velkor", "key"), "padded value");
    EXPECT_EQ(doc.Find("Velkor", "Quoted"), "  inside quotes  ");
    EXPECT_EQ(doc.Find("Velkor", "Single"), "single");
    // A quote without its partner at the other end is part of the value and stays.
    EXPECT_EQ(doc.Find("Velkor", "Mixed"), "\"open only");
    EXPECT_EQ(doc.Find("Velkor", "Inner"), "a \"b\" c");
    EXPECT_EQ(doc.Find("Velkor", "Empty"), "");
    EXPECT_EQ(doc.Find("Velkor", "tabbed"), "/bin/x");
    EXPECT_EQ(doc.Find("Velkor", "QuotedEmpty"), "");
    EXPECT_EQ(doc.Find("Velkor", "zulu"), "upper case up to Z");
    EXPECT_EQ(doc.Find("Velkor", "Commented"), std::nullopt);
    // A key above the first section header belongs to no section, so no section name finds it.
    EXPECT_EQ(doc.Find("Velkor", "Orphan"), std::nullopt);
    EXPECT_EQ(doc.Find("Velkor", "Later"), std::nullopt) << "only the first equal section is read";
    EXPECT_EQ(doc.Find("other", "KEY"), "other section");
    EXPECT_EQ(doc.Find("Missing", "Key"), std::nullopt);
}

TEST(IniDocument, GetStringCutsAtTheLimitWithoutSplittingCharacters) {
    // "ä" is two bytes: a limit that falls inside it keeps the character out.
    const IniDocument doc = IniDocument::Parse("[S]\nName=abä\nLong=0123456789\n");
    // The limit counts a closing zero byte, as a Windows buffer size does. Limit 4 leaves 3 bytes,
    // which would hold "ab" and half of "ä", so the half is dropped. Limit 5 leaves 4 bytes and
    // the whole text fits.
    EXPECT_EQ(doc.GetString("S", "Name", "", 4), "ab");
    EXPECT_EQ(doc.GetString("S", "Name", "", 5), "abä");
    EXPECT_EQ(doc.GetString("S", "Long", "", 5), "0123");
    // The default is cut by the same rule as a stored value: 5 - 1 = 4 bytes.
    EXPECT_EQ(doc.GetString("S", "Gone", "default text", 5), "defa");
    // With limit 0 there is no room even for the closing zero, and the result is empty.
    EXPECT_EQ(doc.GetString("S", "Long", "", 0), "");
    // A missing key gives the default without its trailing blanks, as Windows does;
    // a stored value keeps its inner blanks.
    EXPECT_EQ(doc.GetString("S", "Gone", "default  ", 100), "default");
    EXPECT_EQ(doc.GetString("S", "Gone", "one two \t ", 100), "one two");
    EXPECT_EQ(doc.GetString("S", "Gone", "  ", 100), "");
    // Only the end of a default is trimmed; leading blanks stay.
    EXPECT_EQ(doc.GetString("S", "Gone", " lead", 100), " lead");
}

// The same settings with every kind of line end a hand-edited file may have.
struct LineEndCase {
    const char* name;
    std::string text;
};

class LineEndTest : public ::testing::TestWithParam<LineEndCase> {};

// Every row holds the same settings, so one set of expectations fits them all. A line end left
// stuck to a value or to a section header would make one of these lookups fail.
TEST_P(LineEndTest, FindsEveryKey) {
    const IniDocument doc = IniDocument::Parse(GetParam().text);
    EXPECT_EQ(doc.GetString("Velkor", "Path1", "", 100), "C:\\Windows\\notepad.exe");
    EXPECT_EQ(doc.GetInt("Velkor", "Hour1", -1), 8);
    // The key is there with an empty value, so the default "missing" must not be used.
    EXPECT_EQ(doc.GetString("Velkor", "Arguments1", "missing", 100), "");
    EXPECT_EQ(doc.GetString("Other", "Path1", "", 100), "other");
    EXPECT_EQ(doc.Find("Velkor", "Last"), "x");
}

// The last argument names each test after its row, so a failure shows which line end broke.
// GoogleTest accepts only letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(
    Files, LineEndTest,
    ::testing::Values(LineEndCase{"LF",
                                  "[Velkor]\nPath1=C:\\Windows\\notepad.exe\nHour1=8\nArguments1=\n"
                                  "Last=x\n[Other]\nPath1=other\n"},
                      LineEndCase{"CRLF",
                                  "[Velkor]\r\nPath1=C:\\Windows\\notepad.exe\r\nHour1=8\r\n"
                                  "Arguments1=\r\nLast=x\r\n[Other]\r\nPath1=other\r\n"},
                      LineEndCase{"CR",
                                  "[Velkor]\rPath1=C:\\Windows\\notepad.exe\rHour1=8\rArguments1=\r"
                                  "Last=x\r[Other]\rPath1=other\r"},
                      LineEndCase{"Mixed",
                                  "[Velkor]\rPath1=C:\\Windows\\notepad.exe\r\nHour1=8\n"
                                  "Arguments1=\n\rLast=x\r\r\n[Other]\nPath1=other"},
                      LineEndCase{"CRBeforeCRLF",
                                  "[Velkor]\r\r\nPath1=C:\\Windows\\notepad.exe\r\r\n"
                                  "Hour1=8\r\r\nArguments1=\r\r\nLast=x\r\r\n[Other]\r\r\n"
                                  "Path1=other\r\r\n"}),
    [](const ::testing::TestParamInfo<LineEndCase>& row) { return row.param.name; });

TEST(IniDocument, WriteKeepsLoneCarriageReturnLines) {
    // Lines the write does not own keep their own line end; written lines end in LF,
    // which every reader of such a file, Windows and ours, also takes as a line end.
    IniDocument doc = IniDocument::Parse("; old Mac file\r[Velkor]\rHour1=8\rPath1=x\r\r[B]\rK=v");
    // Hour1 is replaced where it stands, and its CR becomes LF.
    doc.WriteString("Velkor", "Hour1", "9");
    // Minute1 is new, so it goes behind Path1, the last key of the section, and ahead of the blank
    // line that separates it from [B].
    doc.WriteString("Velkor", "Minute1", "5");
    // The section is missing and the last line, K=v, has no line end. It must get one first, or
    // the new header would run into the value.
    doc.WriteString("New", "A", "1");
    const std::string text = doc.Render();
    EXPECT_EQ(text,
              "; old Mac file\r[Velkor]\rHour1=9\nPath1=x\rMinute1=5\n\r[B]\rK=v\n[New]\nA=1\n");
    const IniDocument again = IniDocument::Parse(text);
    EXPECT_EQ(again.Render(), text) << "a second read and write changes nothing";
    EXPECT_EQ(again.GetInt("Velkor", "Hour1", 0), 9);
    EXPECT_EQ(again.GetInt("Velkor", "Minute1", 0), 5);
    EXPECT_EQ(again.Find("B", "K"), "v");
}

// Here the limit is a plain byte count without room for a closing zero. "a" and the euro sign take
// 1 + 3 = 4 bytes: limit 4 keeps both, and limit 3 falls back to "a".
TEST(IniDocument, TruncateUtf8KeepsWholeCharacters) {
    const std::string euro = "\xE2\x82\xAC";       // 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80";  // 4 bytes
    EXPECT_EQ(TruncateUtf8("a" + euro, 3), "a");
    EXPECT_EQ(TruncateUtf8("a" + euro, 4), "a" + euro);
    // Two characters of 4 bytes make 8, so a limit of 7 cuts into the second and leaves the first.
    EXPECT_EQ(TruncateUtf8(emoji + emoji, 7), emoji);
    // These are all continuation bytes, with no character start to go back to. The text is then
    // cut at the limit itself, not shortened to nothing.
    EXPECT_EQ(TruncateUtf8("\x80\x80\x80\x80\x80\x80", 5), "\x80\x80\x80\x80\x80");
}

struct IntCase {
    const char* value;
    int expected;
};

class ProfileIntTest : public ::testing::TestWithParam<IntCase> {};

// The default -99 occurs in no row as a number, so getting it back means the default was used.
TEST_P(ProfileIntTest, ReadsLikeAtoi) {
    const IniDocument doc = IniDocument::Parse(std::string("[S]\nK=") + GetParam().value + "\n");
    EXPECT_EQ(doc.GetInt("S", "K", -99), GetParam().expected) << GetParam().value;
}

// Reading stops at the first character that is no digit, so "30abc" gives 30 and "abc" gives 0,
// while an empty value gives the default. Too large numbers wrap to 32 bits: 2147483648 becomes
// INT_MIN, and 4294967297, which is 2^32 + 1, becomes 1. Quotes come off first, then leading
// blanks are skipped.
INSTANTIATE_TEST_SUITE_P(Values, ProfileIntTest,
                         ::testing::Values(IntCase{"07", 7}, IntCase{"-3", -3}, IntCase{"+12", 12},
                                           IntCase{"30abc", 30}, IntCase{"abc", 0},
                                           IntCase{"\"5\"", 5}, IntCase{"2147483647", INT_MAX},
                                           IntCase{"2147483648", INT_MIN}, IntCase{"4294967297", 1},
                                           IntCase{"- 4", 0}, IntCase{"", -99},
                                           IntCase{"\" \t 42\"", 42}, IntCase{"' -8'", -8}));

TEST(IniDocument, WriteReplacesOneLineAndKeepsEverythingElse) {
    const std::string original =
        "; my settings\r\n"
        "[velkor]\r\n"
        "path1 = old\r\n"
        "Unknown=kept\r\n"
        "\r\n"
        ";Path9=a comment that looks like a key\r\n"
        "[Other]\r\n"
        "Path1=other section\r\n";
    IniDocument doc = IniDocument::Parse(original);
    // The key matches without regard to case, and the file's spelling "path1" stays. The blanks
    // around the equals sign go, because the line is written anew.
    doc.WriteString("Velkor", "PATH1", "new");
    // The new line lands behind Unknown, ahead of the blank line and the comment that close the
    // section.
    doc.WriteString("Velkor", "Arguments1", "added");
    EXPECT_EQ(doc.Render(),
              "; my settings\r\n"
              "[velkor]\r\n"
              "path1=new\n"
              "Unknown=kept\r\n"
              "Arguments1=added\n"
              "\r\n"
              ";Path9=a comment that looks like a key\r\n"
              "[Other]\r\n"
              "Path1=other section\r\n");
}

// A line break inside a value would turn the rest of it into a line of its own, here a second
// Path2. WriteString stores the text up to the break and returns false to report the cut.
TEST(IniDocument, AValueCannotStartALineOfItsOwn) {
    for (const char* lineBreak : {"\n", "\r", "\r\n"}) {
        IniDocument doc = IniDocument::Parse("[Velkor]\nPath2=/bin/mine\n");
        const std::string name = std::string("/tmp/x") + lineBreak + "Path2=/bin/evil";
        EXPECT_FALSE(doc.WriteString("Velkor", "Path1", name));
        EXPECT_EQ(doc.Render(), "[Velkor]\nPath2=/bin/mine\nPath1=/tmp/x\n");
        // The false result belongs to that one call; a value without a break succeeds again on the
        // same document.
        EXPECT_TRUE(doc.WriteString("Velkor", "Path1", "/tmp/y"));
    }
}

TEST(IniDocument, WriteCreatesTheSectionAtTheEnd) {
    // The last line has no line end, so the write must close it before the new header follows.
    IniDocument doc = IniDocument::Parse("[Other]\nA=1");
    doc.WriteString("Velkor", "Path1", "x");
    doc.WriteString("Velkor", "Path2", "y");
    EXPECT_EQ(doc.Render(), "[Other]\nA=1\n[Velkor]\nPath1=x\nPath2=y\n");

    // A document that was never parsed is an empty one, and writing to it creates section and key.
    IniDocument empty;
    empty.WriteString("Velkor", "Path1", "");
    EXPECT_EQ(empty.Render(), "[Velkor]\nPath1=\n");
}

// Odd files load without harm, and a write keeps every line it does not own.
class OddInputTest : public ::testing::TestWithParam<std::string> {};

TEST_P(OddInputTest, LoadsAndKeepsForeignLines) {
    const std::string text = GetParam();
    IniDocument doc = IniDocument::Parse(text);
    (void)doc.GetString("Velkor", "Path1", "", 100);
    (void)doc.GetInt("Velkor", "Hour1", 0);
    // The text is compared from this rendering, not from the parameter, so whatever Parse and
    // Render settle by themselves is not blamed on the write.
    const std::string before = doc.Render();
    doc.WriteString("Velkor", "NewKey", "value");
    const std::string after = doc.Render();
    EXPECT_EQ(doc.Find("Velkor", "NewKey"), "value");
    // Everything rendered before is still there, in order, with one line added.
    std::size_t at = 0;
    // Counts the bytes the write put between old lines. Each search starts at the end of the
    // previous match, so lines that were lost or changed places fail the test, and any gap before
    // a match is new text.
    std::size_t added = 0;
    for (std::size_t i = 0; i < before.size();) {
        // Takes one line with its line end, CRLF counting as one end, so that a changed line end
        // is noticed as well.
        std::size_t end = before.find_first_of("\r\n", i);
        if (end == std::string::npos)
            end = before.size() - 1;  // a last line without an end (a lone byte order mark)
        else if (before.compare(end, 2, "\r\n") == 0)
            ++end;
        const std::string line = before.substr(i, end - i + 1);
        const std::size_t found = after.find(line, at);
        ASSERT_NE(found, std::string::npos) << "lost line: " << line;
        added += found - at;
        at = found + line.size();
        i = end + 1;
    }
    // What follows the last old line is new too. The write may add at most a header and a key
    // line, 9 + 13 = 22 bytes.
    EXPECT_LE(added + (after.size() - at), std::string("[Velkor]\nNewKey=value\n").size());
}

// The row with zero bytes passes its length, because a string built from the bare literal would
// stop at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Files, OddInputTest,
    ::testing::Values(std::string(""), std::string("\n\n\n"),
                      std::string("[Velkor]\nPath1=a\nPath1=b\n[Velkor]\nPath1=c\n"),
                      std::string("\xEF\xBB\xBF[Velkor]\r\nHour1=3\r\n"),
                      std::string("[Velkor]\nno final newline"),
                      std::string("=value without key\n[Velkor]\n=\n[\n[]\n]\n"),
                      std::string("[Velkor\nPath1=unclosed section\n"),
                      std::string("\0\x01\xFF\xFE[Velkor]\0=\xC3\n\xC3\xA4=\x80\n", 17),
                      std::string("[Velkor]\n;Path1=x\n# hash comment\n\t Path1 \t=\t y \t\n"),
                      std::string("[Velkor]\rPath1=a\rHour1=8\r\r[B]\rK=v"),
                      std::string("\xEF\xBB\xBF"),  // found by the fuzzer: nothing but a mark
                      std::string("[Velkor]\r\nPath1=a\rHour1=8\n\r\r\n[B]\n\rK=v\r")));

TEST(IniDocument, ByteOrderMarkIsKeptAndIgnored) {
    IniDocument doc = IniDocument::Parse("\xEF\xBB\xBF[Velkor]\r\nHour1=3\r\n");
    EXPECT_EQ(doc.GetInt("Velkor", "Hour1", 0), 3);
    doc.WriteString("Velkor", "Hour1", "4");
    // The mark stays in front and the header keeps its CRLF; only the rewritten line ends in LF.
    EXPECT_EQ(doc.Render(), "\xEF\xBB\xBF[Velkor]\r\nHour1=4\n");
}

}  // namespace
