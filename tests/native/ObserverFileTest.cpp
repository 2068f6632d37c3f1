/*
 * Checks how observer text is split into lines and joined again, and how the list is loaded from
 * and saved to disk. The text cases go through Split and Join, which convert between plain vectors
 * and the CStringList the page's functions take. The disk cases each get a fresh folder and judge
 * a load or save by its result, the file's bytes and the names left in the folder. What an
 * interrupted save leaves is written by hand under names built by whole_copy; a whole copy's name
 * carries the observer file's identity, so that file has to be written first.
 */
#include "page/ObserverFile.h"
#include "tests/support/WholeCopyName.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// GetNext returns the string at pos and moves pos on, to null after the last one. The length is
// passed along because a line may hold NUL bytes, at which a copy from the bare pointer would
// stop.
Lines ToLines(const CStringList& list) {
    Lines lines;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString& str = list.GetNext(pos);
        lines.emplace_back(str.GetString(), static_cast<size_t>(str.GetLength()));
    }
    return lines;
}

// Appends to what the list already holds; it does not clear it. The explicit length keeps NUL
// bytes inside a line.
void FillList(CStringList& list, const Lines& lines) {
    for (const std::string& line : lines)
        list.AddTail(CString(line.data(), static_cast<int>(line.size())));
}

// The size goes with the pointer, so a NUL byte is a byte of the text and not its end.
Lines Split(const std::string& bytes) {
    CStringList list;
    SplitObserverText(bytes.data(), bytes.size(), list);
    return ToLines(list);
}

std::string Join(const Lines& lines) {
    CStringList list;
    FillList(list, lines);
    return JoinObserverLines(list);
}

// The full-width space in GBK. It is not trimmed as white space at a line's ends.
const std::string kFullSpace = "\xA1\xA1";
const std::string k255(255, 'x');
const std::string k1000 = std::string(999, 'y') + "z";

struct SplitCase {
    const char* pszName;
    std::string bytes;
    Lines lines;
};

class ObserverSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(ObserverSplit, BytesGiveTheseLines) {
    EXPECT_EQ(Split(GetParam().bytes), GetParam().lines);
}

// A line feed ends a line, and a carriage return before it goes with the trimmed white space,
// while one in mid-line stays. Text after the last line feed is a line only if there is some: "\n"
// gives one empty line, "" gives none. A single 1A byte at the very end is dropped, so of two
// marks the first remains as a line. The literals with 1A are broken before "B" because B is a hex
// digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObserverSplit,
    testing::Values(
        SplitCase{"mixed_endings", "MA.MA1\n  KDJ.K\t\r\n\nRSI", {"MA.MA1", "KDJ.K", "", "RSI"}},
        SplitCase{"empty_file", "", {}}, SplitCase{"one_line_end", "\n", {""}},
        SplitCase{"white_space_lines", " \t\r\n\v\f\r\n", {"", ""}},
        SplitCase{"full_width_space_kept",
                  kFullSpace + "RSI" + kFullSpace + "\r\n",
                  {kFullSpace + "RSI" + kFullSpace}},
        SplitCase{"lone_cr_is_inside_the_line", "A\rB\r\nC\r", {"A\rB", "C"}},
        SplitCase{"eof_mark_inside_is_a_byte",
                  "A\x1A"
                  "B\r\nC\r\n",
                  {"A\x1A"
                   "B",
                   "C"}},
        SplitCase{"eof_mark_at_end_dropped", "A\r\nB\r\n\x1A", {"A", "B"}},
        SplitCase{"eof_mark_ending_last_line", "A\x1A", {"A"}},
        SplitCase{"only_eof_mark", "\x1A", {}}, SplitCase{"two_eof_marks", "\x1A\x1A", {"\x1A"}},
        SplitCase{"line_of_255_bytes", k255 + "\r\n", {k255}},
        SplitCase{"line_of_1000_bytes", k1000 + "\nB", {k1000, "B"}},
        SplitCase{"nul_bytes_kept",
                  std::string("A\0B\n\0", 5),
                  {std::string("A\0B", 3), std::string(1, '\0')}},
        SplitCase{"lead_byte_at_end", "A\n\x81", {"A", "\x81"}}),
    [](const auto& info) { return std::string(info.param.pszName); });

struct JoinCase {
    const char* pszName;
    Lines lines;
    std::string bytes;
};

class ObserverJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(ObserverJoin, LinesGiveTheseBytes) {
    EXPECT_EQ(Join(GetParam().lines), GetParam().bytes);
}

// Each line is followed by CR LF, the last one too, and a line feed inside a line gains a carriage
// return. For line_feeds_only, 20 line feeds become 40 bytes and the ends of the two lines add 4,
// so 44 bytes come from 20 bytes of lines. The percent signs must come through unchanged, which
// they would not if a line were used as a format string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObserverJoin,
    testing::Values(JoinCase{"two_lines", {"A", "B"}, "\x41\x0D\x0A\x42\x0D\x0A"},
                    JoinCase{"empty_list", {}, ""}, JoinCase{"empty_line", {""}, "\r\n"},
                    JoinCase{"line_feed_inside", {"a\nb"}, "a\r\nb\r\n"},
                    JoinCase{"line_feeds_at_both_ends", {"\nab\n", "c"}, "\r\nab\r\n\r\nc\r\n"},
                    // Twice the room the lines' bytes ask for, and more.
                    JoinCase{"line_feeds_only",
                             {std::string(20, '\n'), ""},
                             "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                             "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
                    JoinCase{"percent_signs_as_they_are", {"%s%n%d"}, "%s%n%d\r\n"},
                    JoinCase{"code_page_936_bytes", {"\xD6\xB8\xB1\xEA"}, "\xD6\xB8\xB1\xEA\r\n"}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Split trims white space at the ends of a line, so lines with such edges could not come back
// equal. The last line is a lone 1A byte and still survives: Join puts CR LF after it, so it is no
// longer the final byte of the text, the one place where the mark is dropped.
TEST(ObserverRoundTrip, LinesWithoutEdgeWhiteSpaceComeBackWhole) {
    const Lines lines = {"MA.MA1",
                         "",
                         k255,
                         k1000,
                         std::string(100000, 'w'),
                         kFullSpace + "x" + kFullSpace,
                         "a\x1A"
                         "b",
                         "\x1A"};
    EXPECT_EQ(Split(Join(lines)), lines);
}

// The joined text is "KDJ.K\r\nKDJ.D\r\n", in which nothing tells a line feed inside a line from
// the end of one.
TEST(ObserverRoundTrip, ALineFeedInsideComesBackAsTwoLines) {
    EXPECT_EQ(Split(Join({"KDJ.K\nKDJ.D"})), (Lines{"KDJ.K", "KDJ.D"}));
}

// A folder of files for one test, removed at its end.
class ObserverFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the name has to be in a writable array.
        char szTemplate[] = "/tmp/tarvimo-observers-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_strFolder = szTemplate;
        // The file itself is not created; a test that needs one writes it first.
        m_strPath = m_strFolder + "/observers.txt";
    }
    void TearDown() override { std::filesystem::remove_all(m_strFolder); }

    // Goes round SaveObserverFile, to set up states a finished save would not leave. The old
    // content is replaced, and the stream is closed when the statement ends.
    void WriteRaw(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that is missing also reads as "", so a test expecting empty content must check by
    // other means that the file is there.
    std::string ReadRaw(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }
    // The observer file's identity, as the copies written for it carry it.
    std::string Identity() const {
        // The device number followed by the inode number. The file must exist when this is called.
        // The check is an EXPECT because an ASSERT returns without a value, which a function
        // returning a string cannot do.
        struct stat info = {};
        EXPECT_EQ(stat(m_strPath.c_str(), &info), 0);
        return whole_copy::Hex(info.st_dev, 16) + whole_copy::Hex(info.st_ino, 16);
    }
    // Every name in the folder, sorted.
    std::set<std::string> FolderNames() const {
        // A directory iterator gives its entries in no fixed order; the set makes them comparable
        // with a written list.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_strFolder))
            names.insert(entry.path().filename().string());
        return names;
    }
    ObserverLoad Load(CStringList& list) const { return LoadObserverFile(m_strPath.c_str(), list); }
    bool Save(const Lines& lines) const {
        CStringList list;
        FillList(list, lines);
        return SaveObserverFile(m_strPath.c_str(), list);
    }

    std::string m_strFolder;
    std::string m_strPath;
};

using Names = std::set<std::string>;

TEST_F(ObserverFileOnDisk, MissingFileGivesAnEmptyListAndAnEmptyListAnEmptyFile) {
    CStringList list;
    EXPECT_EQ(Load(list), ObserverLoad::Missing);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(Save({}));
    // This shows that the file was created, which the empty read below could not tell from a
    // missing file.
    EXPECT_EQ(FolderNames(), Names{"observers.txt"});
    EXPECT_EQ(ReadRaw(m_strPath), "");
}

TEST_F(ObserverFileOnDisk, SaveReplacesTheOldContentAndLeavesNothingBeside) {
    // Longer than the 6 bytes that replace it, so a save that wrote over the start without
    // shortening the file would leave a visible tail.
    WriteRaw(m_strPath, "old line that is longer than the new content\r\n");
    EXPECT_TRUE(Save({"A", "B"}));
    EXPECT_EQ(ReadRaw(m_strPath), "A\r\nB\r\n");
    EXPECT_EQ(FolderNames(), Names{"observers.txt"});
    CStringList reread;
    EXPECT_EQ(Load(reread), ObserverLoad::Read);
    EXPECT_EQ(ToLines(reread), (Lines{"A", "B"}));
}

TEST_F(ObserverFileOnDisk, FileThatCannotBeReadIsReportedSo) {
    // A folder at the file's path exists but cannot be read as a file, even by root, whom a file
    // without read permission would not stop.
    std::filesystem::create_directory(m_strPath);
    CStringList list;
    EXPECT_EQ(Load(list), ObserverLoad::Unreadable);
    EXPECT_TRUE(list.IsEmpty());
}

// A path whose folder is absent counts as a missing file at load. The save then reports failure
// and does not make the folder, as the empty set of names at the end shows.
TEST_F(ObserverFileOnDisk, MissingFolderIsNeitherCreatedNorWritten) {
    const std::string path = m_strFolder + "/Settings/observers.txt";
    CStringList list;
    EXPECT_EQ(LoadObserverFile(path.c_str(), list), ObserverLoad::Missing);
    FillList(list, {"A"});
    EXPECT_FALSE(SaveObserverFile(path.c_str(), list));
    EXPECT_EQ(FolderNames(), Names{});
}

TEST_F(ObserverFileOnDisk, UsersOwnFilesBesideAreNeitherTouchedNorInTheWay) {
    WriteRaw(m_strPath + ".new", "the user's own\r\n");
    // A folder and not a file: a save that wanted this name for its own backup could not write
    // there and would fail.
    std::filesystem::create_directory(m_strPath + ".bak");
    WriteRaw(m_strPath + ".tarvimo-notes.txt", "notes\r\n");
    EXPECT_TRUE(Save({"A"}));
    EXPECT_EQ(ReadRaw(m_strPath), "A\r\n");
    EXPECT_EQ(ReadRaw(m_strPath + ".new"), "the user's own\r\n");
    EXPECT_EQ(ReadRaw(m_strPath + ".tarvimo-notes.txt"), "notes\r\n");
    CStringList list;
    EXPECT_EQ(Load(list), ObserverLoad::Read);
    EXPECT_EQ(FolderNames(), (Names{"observers.txt", "observers.txt.bak", "observers.txt.new",
                                    "observers.txt.tarvimo-notes.txt"}));
}

// A file is read a piece at a time: lines of every length up to a few hundred bytes fall
// across the pieces' ends at every place, CR LF split between two pieces among them, and
// one line is longer than several pieces; the last line has no line end and ends in the
// old end-of-file mark.
TEST_F(ObserverFileOnDisk, LinesRunningOnFromOneReadIntoTheNextComeBackWhole) {
    Lines lines;
    std::string bytes;
    for (int i = 0; bytes.size() < 600 * 1024; ++i) {
        lines.push_back(std::to_string(i) + std::string(static_cast<size_t>(i % 300), 'v'));
        if (i == 1000)
            lines.back() += std::string(300 * 1024, 'L');
        bytes += lines.back() + "\r\n";
    }
    lines.push_back("LAST");
    bytes += "LAST\x1A";
    WriteRaw(m_strPath, bytes);
    CStringList list;
    EXPECT_EQ(Load(list), ObserverLoad::Read);
    const Lines loaded = ToLines(list);
    // Stops the test here on a mismatch, since the loop below indexes both vectors by the same
    // count.
    ASSERT_EQ(loaded.size(), lines.size());
    // The lines are compared inside ASSERT_TRUE, so a failure prints the line's number and not up
    // to 300 KiB of its text.
    for (size_t i = 0; i < lines.size(); ++i)
        ASSERT_TRUE(loaded[i] == lines[i]) << "line " << i << " differs";
}

TEST_F(ObserverFileOnDisk, LinesFallingAcrossTheSavesWritesAreWrittenWhole) {
    // Lines of every length up to 300 bytes, so that the ends of the save's 64 KiB pieces
    // fall within lines; some hold a line feed, which gains its carriage return wherever it
    // falls, and one line is longer than several pieces. No two bytes in a row are alike, so that a
    // byte lost or written twice shows.
    const auto text = [](size_t nLength, size_t nSeed) {
        // Runs through the 90 characters from '!' to 'z', starting at the seed and wrapping round:
        // a length of 2 with seed 89 gives "z!". None of them is white space or a line feed, so
        // the line feeds in the test are the ones put in below.
        std::string str;
        for (size_t i = 0; i < nLength; ++i)
            str += static_cast<char>('!' + (nSeed + i) % 90);
        return str;
    };
    Lines lines;
    std::string expected;
    for (size_t i = 0; expected.size() < 400 * 1024; ++i) {
        std::string line = text(i % 300 + (i == 900 ? 200 * 1024 : 0), i);
        if (i % 7 == 0)
            line.insert(line.size() / 2, "\n");
        // The expected bytes are built one by one without JoinObserverLines, so a mistake in the
        // page's joining cannot hide in the expectation.
        for (const char ch : line)
            expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        expected += "\r\n";
        lines.push_back(std::move(line));
    }
    ASSERT_TRUE(Save(lines));
    const std::string saved = ReadRaw(m_strPath);
    // Equal sizes are needed before going on: std::mismatch below is given no end for the expected
    // bytes and would read past them if the saved file were longer.
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected)
        << "at byte "
        << std::mismatch(saved.begin(), saved.end(), expected.begin()).first - saved.begin();
}

TEST_F(ObserverFileOnDisk, PartWrittenFileOfACutShortSaveIsRemovedAtLoad) {
    WriteRaw(m_strPath, "A\r\n");
    // The part file holds more lines than the observer file, yet the list must be "A" alone: a
    // part is removed at load and its lines are not taken, as it may end anywhere.
    WriteRaw(m_strPath + whole_copy::PartTail(1), "A\r\nB\r\nC");
    CStringList list;
    EXPECT_EQ(Load(list), ObserverLoad::Read);
    EXPECT_EQ(ToLines(list), Lines{"A"});
    EXPECT_EQ(FolderNames(), Names{"observers.txt"});
}

// The load picks the copy with the higher number, 2, over the file that stops after "B", and
// removes the older copy. The file's own bytes go to the .tarvimo-replaced.txt file. The newer
// copy has to outlive the load, since until a save succeeds it is still needed; the save then
// writes the list back and removes it, and the replaced bytes stay for the user.
TEST_F(ObserverFileOnDisk, WholeCopyOfACutShortInPlaceWriteIsTakenAndGoneAfterTheNextSave) {
    WriteRaw(m_strPath, "A\r\nB"); // cut short
    // Identity looks at the file on disk, so this must come after the observer file has been
    // written.
    const std::string older = m_strPath + whole_copy::Tail(1, "OLDER\r\n", Identity());
    const std::string newer = m_strPath + whole_copy::Tail(2, "A\r\nB\r\nC\r\n", Identity());
    WriteRaw(older, "OLDER\r\n");
    WriteRaw(newer, "A\r\nB\r\nC\r\n");
    CStringList list;
    EXPECT_EQ(Load(list), ObserverLoad::Recovered);
    EXPECT_EQ(ToLines(list), (Lines{"A", "B", "C"}));
    EXPECT_EQ(FolderNames(), Names({"observers.txt", newer.substr(m_strFolder.size() + 1),
                                    "observers.txt.tarvimo-replaced.txt"}))
        << "kept until a save has put it in place";
    EXPECT_EQ(ReadRaw(m_strPath + ".tarvimo-replaced.txt"), "A\r\nB") << "the file's bytes kept";
    EXPECT_TRUE(SaveObserverFile(m_strPath.c_str(), list));
    EXPECT_EQ(ReadRaw(m_strPath), "A\r\nB\r\nC\r\n");
    EXPECT_EQ(FolderNames(), (Names{"observers.txt", "observers.txt.tarvimo-replaced.txt"}));
}

// The file is a link to a list kept elsewhere, symbolic or hard: the save writes the list
// through it, and the link stays a link.
TEST_F(ObserverFileOnDisk, SaveWritesALinkedListThroughItsLink) {
    for (const bool bSymbolic : {true, false}) {
        const std::string list = m_strFolder + "/kept elsewhere.txt";
        WriteRaw(list, "OLD\r\n");
        if (bSymbolic)
            std::filesystem::create_symlink(list, m_strPath);
        else
            std::filesystem::create_hard_link(list, m_strPath);
        EXPECT_TRUE(Save({"A", "B"})) << bSymbolic;
        EXPECT_EQ(ReadRaw(list), "A\r\nB\r\n") << bSymbolic;
        EXPECT_EQ(std::filesystem::is_symlink(m_strPath), bSymbolic);
        // A save that put a new file in place of the name would break the hard link and leave a
        // count of 1. A symbolic link does not add to the count, hence 1 in that round.
        EXPECT_EQ(std::filesystem::hard_link_count(list), bSymbolic ? 1u : 2u);
        EXPECT_EQ(FolderNames(), (Names{"kept elsewhere.txt", "observers.txt"})) << bSymbolic;
        // Removes the link itself, not what it points to, so that the next round can make its own
        // link under the same name.
        std::filesystem::remove(m_strPath);
        std::filesystem::remove(list);
    }
}

// Beside the file, names that are not, whole, the module's own, a link named as one of its
// own, and a part file whose save still runs: the load removes only the leftover of a save
// that has ended.
TEST_F(ObserverFileOnDisk, LoadRemovesOnlyTheLeftoversOfEndedSaves) {
    WriteRaw(m_strPath, "A\r\n");
    // Lies beside the test's folder and not in it, so TearDown does not remove it and the test
    // does so at its end.
    const std::string outside = m_strFolder + "-outside";
    WriteRaw(outside, "elsewhere\r\n");
    // The parent process is certain to be running during the test, so a part file named with its
    // process number stands for a save still under way.
    const std::string live = whole_copy::PartTail(1, whole_copy::Hex(getppid(), 8));
    const Names kept = {"observers.txt",
                        "observers.txt.tarvimo-my notes.part",
                        "observers.txt.tarvimo-\xE5\xA4\x87\xE4\xBB\xBD.whole",
                        "observers.txt" + whole_copy::PartTail(1) + ".bak",
                        "observers.txt.tarvimo-0000000000000001-7FFFFFF1-0001.whole",
                        "observers.txt" + whole_copy::PartTail(2),
                        "observers.txt" + whole_copy::PartTail(3),
                        "observers.txt" + live};
    // Each name gets a plain file first; two of them are then exchanged for the link and the
    // folder.
    for (const std::string& name : kept) {
        if (name != "observers.txt")
            WriteRaw(m_strFolder + "/" + name, "the user's own\r\n");
    }
    // A link and a folder named as leftover parts: a removal would reach what they are.
    std::filesystem::remove(m_strFolder + "/observers.txt" + whole_copy::PartTail(2));
    std::filesystem::create_symlink(outside,
                                    m_strFolder + "/observers.txt" + whole_copy::PartTail(2));
    std::filesystem::remove(m_strFolder + "/observers.txt" + whole_copy::PartTail(3));
    std::filesystem::create_directory(m_strFolder + "/observers.txt" + whole_copy::PartTail(3));
    // The one true leftover, a plain part file of an ended save. It is not in the kept names, so
    // comparing the folder with them shows both that it is gone and that nothing else is.
    WriteRaw(m_strPath + whole_copy::PartTail(4), "A\r\nB");
    CStringList list;
    EXPECT_EQ(Load(list), ObserverLoad::Read);
    EXPECT_EQ(ToLines(list), Lines{"A"});
    EXPECT_EQ(FolderNames(), kept);
    EXPECT_EQ(ReadRaw(outside), "elsewhere\r\n");
    std::filesystem::remove(outside);
}

// A power cut that kept the in-place write's later piece but lost its first leaves zeros
// where the first piece's sectors were: still the copy's own write, not someone else's.
TEST_F(ObserverFileOnDisk, WholeCopyIsTakenOverAFileWhoseFirstSectorsTheDiskLost) {
    std::string copyBytes;
    for (int i = 0; i < 40; ++i)
        copyBytes += "LINE" + std::to_string(i) + std::string(60, 'x') + "\r\n";
    // The copy is 2710 bytes long: 10 lines of 67 and 30 of 68. The file left behind has 1024
    // zeros and then the copy's bytes 1024 to 2023, so it has lost its start and also stops short
    // of the end. What is not zero agrees with the copy at the same place, and that marks it as
    // the copy's write.
    const std::string left = std::string(1024, '\0') + copyBytes.substr(1024, 1000);
    WriteRaw(m_strPath, left);
    WriteRaw(m_strPath + whole_copy::Tail(1, copyBytes, Identity()), copyBytes);
    CStringList list;
    EXPECT_EQ(Load(list), ObserverLoad::Recovered);
    EXPECT_EQ(JoinObserverLines(list), copyBytes);
    EXPECT_EQ(ReadRaw(m_strPath + ".tarvimo-replaced.txt"), left);
    // Cleared away so that the last check of the folder's names sees just what the second load
    // leaves.
    std::filesystem::remove(m_strPath + ".tarvimo-replaced.txt");
    // A file of someone else's with zeros in it is no copy's write.
    WriteRaw(m_strPath, std::string(512, '\0') + "SOMEONE ELSE'S\r\n");
    // No save has run, so the copy from the first half is still in the folder when this load
    // starts. Its bytes do not match this file after the zeros, so the file's own lines are read
    // and the copy is removed.
    CStringList other;
    EXPECT_EQ(Load(other), ObserverLoad::Read);
    EXPECT_EQ(FolderNames(), Names{"observers.txt"});
}

// The system refuses to let a file of this process grow past the limit: within the save's
// first write, or after some of its writes were done.
struct FailedSaveCase {
    // nLimit is the largest size in bytes that a file may reach while the save runs; the lines
    // must join to more than that, or the save would succeed.
    const char* pszName;
    rlim_t nLimit;
    Lines lines;
};

class ObserverSaveCutShort : public ObserverFileOnDisk,
                             public testing::WithParamInterface<FailedSaveCase> {};

TEST_P(ObserverSaveCutShort, LeavesTheOldFileAsItWas) {
    const std::string old = "MA.MA1\r\nKDJ.K\r\n";
    WriteRaw(m_strPath, old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, and the save has to deal with it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    small.rlim_cur = GetParam().nLimit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool bSaved = Save(GetParam().lines);
    // The limit and the handler are put back before any check, as a failed check may write output
    // of its own and later tests need to write large files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(bSaved);
    EXPECT_EQ(ReadRaw(m_strPath), old);
    EXPECT_EQ(FolderNames(), Names{"observers.txt"});
}

// Each line takes 102 bytes with its line end. The first case needs 10200 bytes against a limit of
// 4096, so the first write already fails. The second needs 204000 against 153600: two pieces of 64
// KiB fit, 131072 bytes, and the third goes over.
INSTANTIATE_TEST_SUITE_P(
    , ObserverSaveCutShort,
    testing::Values(FailedSaveCase{"InItsFirstWrite", 4096, Lines(100, std::string(100, 'n'))},
                    FailedSaveCase{"AfterSomeWrites", 150 * 1024,
                                   Lines(2000, std::string(100, 'n'))}),
    [](const testing::TestParamInfo<FailedSaveCase>& info) { return info.param.pszName; });

} // namespace
