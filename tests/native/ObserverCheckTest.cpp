/*
 * Runs the observer line checker at three levels. Check hands lines straight to
 * CheckObserverLines, and the tests compare warning keywords, parsed fields or pieces of the
 * warning text. PrintReport turns such reports into text, and RunCheckCommand does the whole job
 * from arguments and files to exit status, output and error text. Lines go in as code page 936
 * bytes, while the printed text comes out as UTF-8, so the inputs are mostly byte escapes and the
 * expected texts u8 literals.
 */
#include "checker/ObserverCheck.h"
#include "checker/Utf8Text.h"
#include "page/ArgLineItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using checker::SLineReport;
using Keywords = std::vector<std::string>;

// Given as bytes because the checker takes its lines in code page 936; two bytes make one
// character.
const std::string kRange =
    "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1"; // 一分钟线本股票
const std::string kIn = "\xD4\xDA";                             // 在
const std::string kTo = "\xD6\xC1";                             // 至
const std::string kEnd = "\xD6\xAE\xBC\xE4";                    // 之间

// Gives one report per line, in order, which lets callers with a single line take front(). Left
// out, resolves is an empty function, and the checker then does not look at whether names exist.
std::vector<SLineReport> Check(const std::vector<std::string>& lines,
                               const std::function<bool(const std::string&)>& resolves = {}) {
    CStringList list;
    for (const std::string& line : lines)
        list.AddTail(CString(line.data(), static_cast<int>(line.size())));
    return checker::CheckObserverLines(list, resolves);
}

// The keywords of the report's warnings, each written "警告[keyword] ...", sorted.
Keywords KeywordsOf(const SLineReport& report) {
    Keywords keywords;
    for (const std::string& warning : report.warnings) {
        // The first bracket pair holds the keyword; later ones may quote the line, as in a warning
        // about the offset "[2.5]".
        const size_t nOpen = warning.find('[');
        const size_t nClose = warning.find(']', nOpen);
        // rfind with position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(warning.rfind(u8"警告[", 0), 0u) << warning;
        keywords.push_back(warning.substr(nOpen + 1, nClose - nOpen - 1));
    }
    // Sorting makes the comparison independent of the order in which the checker finds things; the
    // expected lists have to be in the same order.
    std::sort(keywords.begin(), keywords.end());
    return keywords;
}

// Joins the warnings for failure messages and for searches that do not care which warning holds
// the words.
std::string WarningsOf(const SLineReport& report) {
    std::string text;
    for (const std::string& warning : report.warnings)
        text += warning + "\n";
    return text;
}

struct WarningCase {
    const char* pszName;
    std::string line;
    Keywords keywords; // sorted
};

class ObserverCheckWarnings : public testing::TestWithParam<WarningCase> {};

// Compares the complete list, so a warning too many fails as surely as a missing one.
TEST_P(ObserverCheckWarnings, GiveTheseKeywords) {
    const SLineReport report = Check({GetParam().line}).front();
    EXPECT_EQ(KeywordsOf(report), GetParam().keywords) << WarningsOf(report);
}

// Forms that look doubtful but are read as written, so they must stay quiet. An offset may lack
// its closing bracket, an exponent may be written with D, and a range from 5 to 5 is not reversed.
// Offsets right at the 32-bit limits do not count as clamped, even with a sign and leading zeros.
// In "A\x81[x]" the bracket is the second byte of a character and so part of the name.
INSTANTIATE_TEST_SUITE_P(
    LinesThatMeanWhatTheySay, ObserverCheckWarnings,
    testing::Values(WarningCase{"plain_name", "MACD.DIF", {}},
                    WarningCase{"offset_then_condition", "MA.MA1[2]>=10.5", {}},
                    WarningCase{"negative_offset", "MA.MA1[-1]", {}},
                    WarningCase{"offset_without_close", "MA.MA1[3", {}},
                    WarningCase{"spaces_in_offset_and_around_operator", "MA.MA1[ 2 ] >= 10.5", {}},
                    WarningCase{"signed_exponent_value", "VOL==-1.5e+3", {}},
                    WarningCase{"exponent_with_d", "VOL<=2D3", {}},
                    WarningCase{"range", kRange + "KDJ.K" + kIn + "20" + kTo + "80" + kEnd, {}},
                    WarningCase{"range_with_offset_and_spaces",
                                kRange + " KDJ.K[1] " + kIn + " 20 " + kTo + " 80.5 " + kEnd,
                                {}},
                    WarningCase{"double_byte_name", "\xD6\xB8\xB1\xEA==3", {}},
                    WarningCase{"bracket_as_trail_byte_is_in_the_name", "A\x81[x]", {}},
                    WarningCase{
                        "range_of_one_value", kRange + "K" + kIn + "5" + kTo + "5" + kEnd, {}},
                    WarningCase{"largest_offset", "MA.MA1[2147483647]", {}},
                    WarningCase{"smallest_offset", "MA.MA1[-2147483648]>=1", {}},
                    WarningCase{"offset_with_leading_zeros", "MA.MA1[+0002147483647]", {}},
                    WarningCase{"full_width_letters_are_no_look_alike", "\xA3\xC1>=1", {}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// One slip can earn several keywords. "A>=1<=2" is split at "<=" and leaves the clean value 2, but
// "A<=1>=2" leaves "1>=2", which is not all number either. In "A>==3" the operator ">=" takes
// effect and its value text is "=3". Offsets clamp from 2147483648 on, one past the largest quiet
// one. Some literals are split in two because a hexadecimal escape would otherwise swallow the
// digits that follow it.
INSTANTIATE_TEST_SUITE_P(
    Surprises, ObserverCheckWarnings,
    testing::Values(
        WarningCase{"empty_line", "", {"empty-line"}},
        WarningCase{"white_space_line", " \t", {"empty-line"}},
        WarningCase{"offset_after_condition", "MA.MA1>=10.5[2]", {"offset-after-condition"}},
        WarningCase{"offset_after_range",
                    kRange + "K" + kIn + "1" + kTo + "2" + kEnd + "[9]",
                    {"offset-after-condition"}},
        WarningCase{"offset_in_range_bound",
                    kRange + "K" + kIn + "20[1]" + kTo + "80" + kEnd,
                    {"offset-after-condition"}},
        WarningCase{"value_with_text_after", "A<=1.5x", {"value-not-number"}},
        WarningCase{"value_not_a_number", "A>=abc", {"value-not-number"}},
        WarningCase{"value_missing", "CLOSE==", {"value-not-number"}},
        WarningCase{"value_hexadecimal", "A>=0x10", {"value-not-number"}},
        WarningCase{"value_nan", "A>=nan", {"value-not-number"}},
        WarningCase{"value_exponent_without_digits", "A>=1e", {"value-not-number"}},
        WarningCase{"range_bound_with_text_after",
                    kRange + "K" + kIn + " 1.5" + kTo + "2x" + kEnd,
                    {"value-not-number"}},
        WarningCase{
            "range_bound_blank", kRange + "K" + kIn + " " + kTo + "2" + kEnd, {"value-not-number"}},
        WarningCase{"operator_at_start", "<=5", {"operator-at-start"}},
        WarningCase{
            "operator_at_start_repeated", "<=5<=3", {"operator-at-start", "several-operators"}},
        WarningCase{
            "operator_at_start_then_another", "==5>=3", {"operator-at-start", "several-operators"}},
        WarningCase{"at_most_wins_over_earlier_at_least", "A>=1<=2", {"several-operators"}},
        WarningCase{
            "value_holds_a_second_operator", "A<=1>=2", {"several-operators", "value-not-number"}},
        WarningCase{"operators_overlap", "A>==3", {"several-operators", "value-not-number"}},
        WarningCase{"range_phrase_only", kRange + "KDJ.K", {"range-incomplete"}},
        WarningCase{
            "range_without_name", kRange + kIn + "1" + kTo + "2" + kEnd, {"range-incomplete"}},
        WarningCase{"range_without_to", kRange + "KDJ.K" + kIn + "20", {"range-incomplete"}},
        WarningCase{
            "range_without_lower", kRange + "K" + kIn + kTo + "8" + kEnd, {"range-incomplete"}},
        WarningCase{
            "range_without_end", kRange + "K" + kIn + "2" + kTo + "8", {"range-incomplete"}},
        WarningCase{
            "range_without_upper", kRange + "K" + kIn + "2" + kTo + kEnd, {"range-incomplete"}},
        WarningCase{"range_not_at_start",
                    "X" + kRange + "K" + kIn + "1" + kTo + "2" + kEnd,
                    {"range-not-at-start"}},
        WarningCase{
            "range_phrase_in_value", "A>=" + kRange, {"range-not-at-start", "value-not-number"}},
        WarningCase{"range_with_operator", kRange + "KDJ.K>=50", {"range-with-operator"}},
        WarningCase{"offset_not_a_number", "MA.MA1[x]", {"offset-not-number"}},
        WarningCase{"offset_with_fraction", "MA.MA1[2.5]>=1", {"offset-not-number"}},
        WarningCase{"offset_empty", "MA.MA1[", {"offset-not-number"}},
        WarningCase{"text_after_offset", "MA.MA1[2]x", {"offset-not-number"}},
        WarningCase{"second_offset", "MA.MA1[1][2]", {"offset-not-number"}},
        WarningCase{"range_offset_not_a_number",
                    kRange + "K[z]" + kIn + "1" + kTo + "2" + kEnd,
                    {"offset-not-number"}},
        WarningCase{"space_before_offset", "RSI.RSI1 [1] <= 30", {"name-trailing-space"}},
        WarningCase{"tab_before_offset", "RSI.RSI1\t[1]", {"name-trailing-space"}},
        WarningCase{"full_width_at_least",
                    "MA.MA1\xA3\xBE\xA3\xBD"
                    "10",
                    {"fullwidth-operator"}},
        WarningCase{"full_width_equal",
                    "A\xA3\xBD\xA3\xBD"
                    "1",
                    {"fullwidth-operator"}},
        WarningCase{"full_width_less_after_a_true_operator",
                    "A>=1\xA3\xBC",
                    {"fullwidth-operator", "value-not-number"}},
        WarningCase{"lenticular_brackets",
                    "MA.MA1\xA1\xBE"
                    "2\xA1\xBF",
                    {"fullwidth-bracket"}},
        WarningCase{"full_width_square_brackets",
                    "MA.MA1\xA3\xDB"
                    "2\xA3\xDD",
                    {"fullwidth-bracket"}},
        WarningCase{"full_width_digits",
                    "A>=\xA3\xB1\xA3\xB0\xA3\xAE\xA3\xB5",
                    {"fullwidth-digit", "value-not-number"}},
        WarningCase{"full_width_digits_in_offset",
                    "MA.MA1[\xA3\xB2]",
                    {"fullwidth-digit", "offset-not-number"}},
        WarningCase{"lone_greater", "A>1", {"single-operator"}},
        WarningCase{"lone_less", "A<1", {"single-operator"}},
        WarningCase{"lone_equal", "A=1", {"single-operator"}},
        WarningCase{"lone_equal_in_value", "A>= =1", {"single-operator", "value-not-number"}},
        WarningCase{"not_equal", "A!=1", {"not-equal"}},
        WarningCase{"angle_not_equal", "A<>1", {"not-equal"}},
        WarningCase{"reversed_at_least", "A=>1", {"reversed-operator"}},
        WarningCase{"reversed_at_most", "A=<1", {"reversed-operator"}},
        WarningCase{"offset_before_name", "[3]MA", {"offset-before-name"}},
        WarningCase{"offset_before_name_with_condition", "[3]MA>=1", {"offset-before-name"}},
        WarningCase{"offset_before_name_in_range",
                    kRange + "[1]K" + kIn + "1" + kTo + "2" + kEnd,
                    {"offset-before-name"}},
        WarningCase{
            "range_reversed", kRange + "K" + kIn + "80" + kTo + "20" + kEnd, {"range-reversed"}},
        WarningCase{"range_reversed_below_zero",
                    kRange + "K" + kIn + "-1" + kTo + "-2" + kEnd,
                    {"range-reversed"}},
        WarningCase{"offset_beyond_32_bits", "MA.MA1[2147483648]", {"offset-clamped"}},
        WarningCase{"offset_below_32_bits", "MA.MA1[-2147483649]>=1", {"offset-clamped"}},
        WarningCase{"offset_beyond_32_bits_with_text_after",
                    "MA.MA1[99999999999x]",
                    {"offset-clamped", "offset-not-number"}},
        WarningCase{"every_offset_wrong",
                    "MA.MA1 [x]>=abc[2]",
                    {"name-trailing-space", "offset-after-condition", "offset-not-number",
                     "value-not-number"}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The expected fields of a report; both values are always given, with 0 standing for one the line
// does not set.
struct FieldCase {
    const char* pszName;
    std::string line;
    std::string name;
    int nBarOffset;
    int nKind;
    float fFirst;
    float fSecond;
};

class ObserverCheckFields : public testing::TestWithParam<FieldCase> {};

TEST_P(ObserverCheckFields, AreTheParsedLine) {
    const FieldCase& c = GetParam();
    const SLineReport report = Check({c.line}).front();
    // The report keeps the line byte for byte, spaces included.
    EXPECT_EQ(report.strText, c.line);
    EXPECT_EQ(report.strName, c.name);
    EXPECT_EQ(report.nBarOffset, c.nBarOffset);
    EXPECT_EQ(report.nCompareKind, c.nKind);
    EXPECT_EQ(report.fFirstValue, c.fFirst);
    EXPECT_EQ(report.fSecondValue, c.fSecond);
}

// Unlike the item in a bare parse, which keeps its earlier values, a report shows 0 for a value
// the line does not set: "<=5" has its operator at the start, hence no condition and two zeros.
// The space before "[1]" stays in the name, because the page would look up the name with it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ObserverCheckFields,
    testing::Values(FieldCase{"space_kept_in_name", "RSI.RSI1 [1] <= 30", "RSI.RSI1 ", 1,
                              kCompareAtMost, 30, 0},
                    FieldCase{"value_as_float", "A>=0.1", "A", 0, kCompareAtLeast, 0.1f, 0},
                    FieldCase{"range", kRange + "KDJ.K[-2]" + kIn + "20" + kTo + "80" + kEnd,
                              "KDJ.K", -2, kCompareRange, 20, 80},
                    FieldCase{"no_condition_values_zero", "<=5", "<=5", 0, kCompareNone, 0, 0}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The blank line gets a report and a number as well, which keeps the numbers in step with the
// lines of the file.
TEST(ObserverCheck, NumbersLinesFromOne) {
    const std::vector<SLineReport> reports = Check({"A", "", "B"});
    ASSERT_EQ(reports.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reports[i].nLine, i + 1);
    EXPECT_EQ(reports[2].strText, "B");
}

// The warnings say what the parse made of the line.
TEST(ObserverCheck, WarningsNameTheOutcome) {
    // Maps a line to words that its warnings must contain. Keys have to differ, since a map keeps
    // only the first entry for a key and would silently drop the second. Adjacent full-width
    // brackets are quoted as one run: the last two of "A【2】［" are shown together, with "][" as
    // their replacement. A trailing space is shown as \x20, which would be invisible otherwise.
    const std::map<std::string, std::string> expected = {
        {"A>=1<=2", u8"生效的是“<=”"},
        {"<=5<=3", u8"都不生效"},
        {"A<=1.5x", u8"“<=”后面的数值“1.5x”不全是数字，读作 1.5"},
        {"A>=abc", u8"读作 0"},
        {"A>=nan", u8"“>=”后面的数值“nan”不是数字，读作 0"},
        {"A>=0x10", u8"“0x10”不全是数字，读作 0"},
        {"MA.MA1[2.5]", u8"偏移“[2.5]”不全是数字，读作 2"},
        {"RSI.RSI1 [1]", u8"“RSI.RSI1\\x20”"},
        {kRange + "K" + kIn + "20", u8"缺少“至”"},
        {kRange + "K" + kIn + "2" + kTo + kEnd, u8"缺少上限"},
        {"MA>=1[2]x", u8"“[2]”不是偏移"},
        {"MA.MA1\xA3\xBE\xA3\xBD"
         "10",
         u8"全角的“＞＝”不是比较符，插件只认半角的 >=、<=、==：改成“>=”"},
        {"A\xA1\xBE"
         "2\xA1\xBF\xA3\xDB",
         u8"全角的“【”、“】［”不是偏移的方括号，插件只认半角的 [ ]：改成“[”、“][”"},
        {"A>=\xA3\xB1\xA3\xB0\xA3\xAE\xA3\xB5", u8"改成半角的“10.5”"},
        {"A>1", u8"大于要写 >="},
        {"A<1", u8"小于要写 <="},
        {"A=1", u8"等于要写 =="},
        {"A=<1", u8"“=<”不是比较符：要写成“<=”"},
        {"[3]MA", u8"“[3]MA”整个成了名称：偏移要写在名称后面，如 MA[3]"},
        {"[3MA", u8"如 名称[偏移]"},
        {kRange + "K" + kIn + "80" + kTo + "20" + kEnd,
         u8"范围下限 80 大于上限 20，永远不会显示 OK"},
        {"MA[-99999999999]", u8"偏移 -99999999999 超出 32 位整数的范围，读作 -2147483648"},
    };
    for (const auto& [line, words] : expected) {
        // Searches all warnings of the line at once, so the words may stand in any of them.
        const std::string warnings = WarningsOf(Check({line}).front());
        EXPECT_NE(warnings.find(words), std::string::npos) << warnings;
    }
}

// The resolver records each name it is asked about, which shows both the order of the questions
// and the exact spelling handed over.
TEST(ObserverCheck, AsksTheResolverForEachNameButNotForEmptyLines) {
    std::vector<std::string> asked;
    const auto resolves = [&](const std::string& name) {
        asked.push_back(name);
        return name == "MA.MA1" || name == "RSI.RSI1";
    };
    const std::vector<SLineReport> reports =
        Check({"MA.MA1>=3", "RSI.RSI1 [1]", "", "KDJ.K"}, resolves);
    // "RSI.RSI1 " arrives with its trailing space and so is not found, although "RSI.RSI1" is
    // known; the empty line raises no question.
    EXPECT_EQ(asked, (std::vector<std::string>{"MA.MA1", "RSI.RSI1 ", "KDJ.K"}));
    EXPECT_EQ(KeywordsOf(reports[0]), Keywords{});
    EXPECT_EQ(KeywordsOf(reports[1]), (Keywords{"name-trailing-space", "name-unresolved"}));
    // An empty line gets this one keyword and no complaint about an unknown name as well.
    EXPECT_EQ(KeywordsOf(reports[2]), Keywords{"empty-line"});
    EXPECT_EQ(KeywordsOf(reports[3]), Keywords{"name-unresolved"});
}

TEST(ObserverCheck, WithoutResolverNamesAreNotChecked) {
    EXPECT_EQ(KeywordsOf(Check({"NO.SUCH"}).front()), Keywords{});
}

// The bytes are a std::string, not a C string, so that a case can hold a zero byte.
struct Utf8Case {
    const char* pszName;
    std::string bytes;
    std::string utf8;
};

class Utf8Display : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Display, ShowsEveryByte) {
    EXPECT_EQ(checker::Cp936ToUtf8(GetParam().bytes), GetParam().utf8);
}

// Bytes that form no character, and control bytes, are shown as \xNN. A backslash is doubled, so
// that a real one cannot be taken for the start of such an escape. A lead byte followed by a space
// makes no pair: only D6 is escaped and the space stays. The last case gives its length, 7,
// because the text ends in a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Display,
    testing::Values(Utf8Case{"ascii", "MA.MA1>=10.5", "MA.MA1>=10.5"},
                    Utf8Case{"double_byte", kRange + kIn, u8"一分钟线本股票在"},
                    Utf8Case{"no_character",
                             "A\xFF"
                             "B",
                             "A\\xFFB"},
                    Utf8Case{"lead_byte_at_end", "A\xD6", "A\\xD6"},
                    Utf8Case{"lead_byte_before_ascii", "\xD6 x", "\\xD6 x"},
                    Utf8Case{"control_bytes_and_backslash", std::string("a\tb\\c\r\0", 7),
                             "a\\x09b\\\\c\\x0D\\x00"}),
    [](const auto& info) { return std::string(info.param.pszName); });

// A temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        // A writable copy of the path, because mkdtemp replaces the six X in place with the name
        // it chose.
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "observer-check-XXXXXX");
        // When this throws, the destructor does not run, so no cleanup is tried for a folder that
        // was not made.
        if (!::mkdtemp(strTemplate.data()))
            throw std::runtime_error("cannot make a folder in the temporary directory");
        m_path = strTemplate;
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }

    std::string Write(const std::string& strName, const std::string& bytes) const {
        const std::string strPath = (m_path / strName).string();
        // Binary mode keeps line ends and control bytes as given. The stream is a temporary, so
        // the file is closed before the path is returned.
        std::ofstream(strPath, std::ios::binary) << bytes;
        return strPath;
    }
    // Only builds the path; tests also use it for a file that is not there.
    std::string Path(const std::string& strName) const { return (m_path / strName).string(); }

private:
    std::filesystem::path m_path;
};

std::string ReadAll(std::FILE* pFile) {
    // Going back to the start is also what C requires between writing to a stream and reading from
    // it.
    std::rewind(pFile);
    std::string text;
    // ch is an int so that the byte 0xFF stays distinct from EOF.
    for (int ch; (ch = std::fgetc(pFile)) != EOF;)
        text += static_cast<char>(ch);
    return text;
}

struct RunResult {
    int nStatus;
    std::string out;
    std::string err;
};

// Runs the command the way a console program would, with output and error text kept apart. The
// program name is passed on its own, so args starts with the first real argument.
RunResult RunCheck(const std::vector<std::string>& args,
                   const std::vector<std::string>& defaultNames) {
    // Holds pointers into the strings of args, which outlive the call.
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    // The report goes to a temporary file that the system deletes on closing, so it has to be read
    // before fclose.
    std::FILE* pOut = std::tmpfile();
    // The capture takes over the process's stderr until GetCapturedStderr ends it; every run must
    // pair the two.
    testing::internal::CaptureStderr();
    const int nStatus = checker::RunCheckCommand("observer_check", argv, defaultNames, pOut);
    RunResult result = {nStatus, ReadAll(pOut), testing::internal::GetCapturedStderr()};
    std::fclose(pOut);
    return result;
}

TEST(PrintReport, WritesOneUtf8LinePerObserverLine) {
    // Covers in four lines a name with a trailing space, a range, a byte that is no character and
    // a name the resolver rejects. The third line is free of warnings although \xFF is odd: the
    // byte is merely printed as an escape.
    const std::vector<SLineReport> reports =
        Check({"RSI.RSI1 [1] <= 30", kRange + "KDJ.K" + kIn + "20" + kTo + "80.5" + kEnd,
               "MA\xFF>=0.1", "A"},
              [](const std::string& name) { return name != "A"; });
    std::FILE* pOut = std::tmpfile();
    checker::PrintReport(reports, pOut);
    // Fields are separated by " | " and warnings come last, so a line without any simply ends
    // after its condition.
    EXPECT_EQ(ReadAll(pOut),
              u8"1: RSI.RSI1 [1] <= 30 | 名称 \"RSI.RSI1\\x20\" | 偏移 1 | 条件 <= 30 | "
              u8"警告[name-trailing-space] 名称末尾有空白，宿主查找的是“RSI.RSI1\\x20”："
              u8"删去“[”前的空白\n"
              u8"2: 一分钟线本股票KDJ.K在20至80.5之间 | 名称 \"KDJ.K\" | 偏移 0 | "
              u8"条件 在 20 至 80.5 之间\n"
              u8"3: MA\\xFF>=0.1 | 名称 \"MA\\xFF\" | 偏移 0 | 条件 >= 0.1\n"
              u8"4: A | 名称 \"A\" | 偏移 0 | 条件 无 | "
              u8"警告[name-unresolved] 宿主找不到名称“A”，页面上会显示“指标不存在”\n");
    std::fclose(pOut);
}

struct ConditionCase {
    const char* pszName;
    std::string line;
    std::string condition;
};

class PrintedCondition : public testing::TestWithParam<ConditionCase> {};

// The condition ends the printed line of a line with no warning. Its numbers are the
// floats the page holds, in the fewest digits that read back as them.
TEST_P(PrintedCondition, ShowsTheFloats) {
    std::FILE* pOut = std::tmpfile();
    checker::PrintReport(Check({GetParam().line}), pOut);
    const std::string out = ReadAll(pOut);
    std::fclose(pOut);
    const std::string label = u8"条件 ";
    // Starts right after the label; size() counts UTF-8 bytes, the same unit find works in.
    const size_t nStart = out.find(label) + label.size();
    EXPECT_EQ(out.substr(nStart, out.find('\n', nStart) - nStart), GetParam().condition);
}

// 16777217 is 2^24 + 1, which a float cannot hold, so it prints as 16777216. Likewise 1e300
// exceeds the float range and prints as inf, and the bound written 1e2 prints as 100. The values
// shown are thus what is compared, not what was typed.
INSTANTIATE_TEST_SUITE_P(
    Values, PrintedCondition,
    testing::Values(ConditionCase{"integer", "A>=30", ">= 30"},
                    ConditionCase{"fraction", "A<=0.1", "<= 0.1"},
                    ConditionCase{"rounded_to_float", "A==16777217", "== 16777216"},
                    ConditionCase{"negative", "A>=-2.5", ">= -2.5"},
                    ConditionCase{"large", "A>=1e30", ">= 1e+30"},
                    ConditionCase{"small", "A>=0.00001", ">= 1e-05"},
                    ConditionCase{"beyond_float", "A<=1e300", "<= inf"},
                    ConditionCase{"exponent_with_d", "A<=2D3", "<= 2000"},
                    ConditionCase{"range", kRange + "K" + kIn + "-1" + kTo + "1e2" + kEnd,
                                  u8"在 -1 至 100 之间"},
                    ConditionCase{"none", "A", u8"无"}),
    [](const auto& info) { return std::string(info.param.pszName); });

struct RunCase {
    const char* pszName;
    std::vector<std::string> args; // "{name}" stands for the file of that name in the folder
    // Names the program brings itself, used when --names is missing; an empty list means that
    // names go unchecked.
    std::vector<std::string> defaultNames;
    // 0 for no warnings or help, 1 for warnings, 2 for wrong usage or a file that cannot be read.
    int nStatus;
};

class CheckCommand : public testing::TestWithParam<RunCase> {
protected:
    // GoogleTest builds the fixture anew for each case, so every case gets a fresh folder with the
    // same files in it.
    CheckCommand() {
        m_folder.Write("clean", "MA.MA1\r\nKDJ.K[1]>=50\r\n");
        m_folder.Write("warned", "MA.MA1>=10.5[2]\r\n");
        // Shares MA.MA1 with "names" but adds RSI.RSI1, which is not listed there.
        m_folder.Write("unknown", "MA.MA1\r\nRSI.RSI1\r\n");
        // The blank line in the middle must not spoil the names around it.
        m_folder.Write("names", "MA.MA1\r\n\r\nKDJ.K\r\n");
        m_folder.Write("empty", "");
        m_folder.Write("utf8", "MA.MA1\r\n\xE6\x8C\x87\xE6\xA0\x87\r\n");
        // The length is given because of the zero bytes: 2 for the byte order mark and 12 for six
        // characters. "1" stands in its own literal, since "\0" followed by a digit would be read
        // as a longer octal escape.
        m_folder.Write("utf16names", std::string("\xFF\xFE"
                                                 "M\0A\0.\0M\0A\0"
                                                 "1\0",
                                                 14));
        // A folder where a file is expected, for the case that must end in status 2.
        std::filesystem::create_directory(m_folder.Path("folder"));
    }

    // The folder's path is known only at run time, so the case table writes "{clean}" and this
    // turns it into the full path. "{missing}" becomes a path at which nothing exists.
    std::vector<std::string> Args() const {
        std::vector<std::string> args = GetParam().args;
        for (std::string& arg : args) {
            // The size test comes first, because front() and back() may not be called on the empty
            // argument that some cases pass.
            if (arg.size() > 2 && arg.front() == '{' && arg.back() == '}')
                arg = m_folder.Path(arg.substr(1, arg.size() - 2));
        }
        return args;
    }

    TempFolder m_folder;
};

TEST_P(CheckCommand, ExitsWithStatus) {
    const RunResult result = RunCheck(Args(), GetParam().defaultNames);
    EXPECT_EQ(result.nStatus, GetParam().nStatus) << result.out << result.err;
    // Status 0 stands for help as well as for a check without warnings; help is recognised by its
    // first word.
    if (GetParam().nStatus == 0 && result.out.rfind(u8"用法：", 0) == 0) {
        EXPECT_EQ(result.err, "");
    } else if (result.nStatus == 2) {
        // With status 2 the message goes to the error stream alone, so that redirected output
        // holds no half report.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    } else {
        EXPECT_EQ(result.err, "");
    }
}

// Help wins over everything else, even a missing file and an unknown option. A --names file
// replaces the program's own names and does not add to them: with the default "X" alone the clean
// file would fail. An empty names file still counts as given, so no name is accepted, whereas
// leaving --names out with no defaults checks none. The UTF-8 file gets status 1 without any name
// check, for its encoding.
INSTANTIATE_TEST_SUITE_P(
    Runs, CheckCommand,
    testing::Values(
        RunCase{"clean", {"{clean}"}, {}, 0}, RunCase{"warned", {"{warned}"}, {}, 1},
        RunCase{"empty_file", {"{empty}"}, {}, 1}, RunCase{"utf8_file", {"{utf8}"}, {}, 1},
        RunCase{"utf16_names_file", {"{clean}", "--names", "{utf16names}"}, {}, 1},
        RunCase{"help", {"--help"}, {}, 0}, RunCase{"help_short", {"-h"}, {}, 0},
        RunCase{"help_as_on_windows", {"/?"}, {}, 0},
        RunCase{"help_after_other_arguments", {"{missing}", "--x", "--help"}, {}, 0},
        RunCase{"unknown_option", {"{clean}", "--name", "{names}"}, {}, 2},
        RunCase{"empty_names_value", {"{clean}", "--names", ""}, {}, 2},
        RunCase{"empty_file_name", {""}, {}, 2},
        RunCase{"names_accepted", {"{clean}", "--names", "{names}"}, {}, 0},
        RunCase{"name_not_in_names", {"{unknown}", "--names", "{names}"}, {}, 1},
        RunCase{"names_before_file", {"--names", "{names}", "{unknown}"}, {}, 1},
        RunCase{"no_names_checked", {"{unknown}"}, {}, 0},
        RunCase{"default_names_accepted", {"{unknown}"}, {"MA.MA1", "RSI.RSI1"}, 0},
        RunCase{"name_not_in_default_names", {"{clean}"}, {"MA.MA1"}, 1},
        RunCase{"names_file_replaces_defaults", {"{clean}", "--names", "{names}"}, {"X"}, 0},
        RunCase{"empty_names_file_accepts_nothing", {"{clean}", "--names", "{empty}"}, {}, 1},
        RunCase{"no_file", {}, {}, 2}, RunCase{"two_files", {"{clean}", "{warned}"}, {}, 2},
        RunCase{"names_without_value", {"{clean}", "--names"}, {}, 2},
        RunCase{"names_twice", {"{clean}", "--names", "{names}", "--names", "{names}"}, {}, 2},
        RunCase{"missing_file", {"{missing}"}, {}, 2},
        RunCase{"folder_as_file", {"{folder}"}, {}, 2},
        RunCase{"missing_names_file", {"{clean}", "--names", "{missing}"}, {}, 2}),
    [](const auto& info) { return std::string(info.param.pszName); });

// What a usage error or an unreadable file says: the problem itself, by name.
TEST(RunCheckCommandOutput, NamesWhatIsWrong) {
    const TempFolder folder;
    const std::string strFile = folder.Write("observers.txt", "MA.MA1\r\n");
    std::filesystem::create_directory(folder.Path("sub"));
    // Follows only problems with the observer file, because the page itself would then show an
    // empty list; problems with the names file end without it.
    const std::string strEmptyPage = u8"页面读不到观察行文件时列表是空的，页面只显示"
                                     u8"“这个插件是我tvr用来显示指标数值调试定式的”\n";
    // Printed after a usage error but not after a file error, where the arguments were in order.
    const std::string strUsage = u8"用法：observer_check 文件 [--names 名称文件]\n";
    // Only one problem is named per run: with "--nmaes x" the unknown option is reported, and not
    // the "x" that would be a second file.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{strFile, "--nmaes", "x"}, u8"observer_check: 未知的选项“--nmaes”\n" + strUsage},
        {{strFile, "--names", ""}, u8"observer_check: --names 的名称文件是空的\n" + strUsage},
        {{strFile, "--names"}, u8"observer_check: --names 后面缺少名称文件\n" + strUsage},
        {{""}, u8"observer_check: 要检查的文件名是空的\n" + strUsage},
        {{strFile, strFile},
         u8"observer_check: 只能检查一个文件，多了“" + strFile + u8"”\n" + strUsage},
        {{}, u8"observer_check: 缺少要检查的文件\n" + strUsage},
        {{folder.Path("none")}, u8"找不到文件“" + folder.Path("none") + u8"”。" + strEmptyPage},
        {{folder.Path("sub")},
         u8"“" + folder.Path("sub") + u8"”是文件夹，不是文件。" + strEmptyPage},
        {{strFile, "--names", folder.Path("none")},
         u8"找不到名称文件“" + folder.Path("none") + u8"”\n"},
        {{strFile, "--names", folder.Path("sub")},
         u8"“" + folder.Path("sub") + u8"”是文件夹，不是名称文件\n"},
    };
    for (const auto& c : cases) {
        const RunResult result = RunCheck(c.args, {});
        EXPECT_EQ(result.nStatus, 2);
        EXPECT_EQ(result.err, c.err);
    }
}

// The names the check knew, and what it found about the files as a whole, come before the
// lines: an encoding that is not GBK, a file without lines.
TEST(RunCheckCommandOutput, SaysWhatItCheckedAgainstAndWhatTheFilesAre) {
    const TempFolder folder;
    // Read as code page 936, the mark EF BB BF and the "M" behind it pair up as EF BB and BF 4D.
    // That makes two Chinese characters and swallows the "M", hence the name "锘縈A.MA1" below.
    const std::string strUtf8 = folder.Write("utf8.txt", "\xEF\xBB\xBFMA.MA1\r\n");
    // A lone 0x1A ends the text at once, so this file is not zero bytes long and still has no
    // lines.
    const std::string strEmpty = folder.Write("empty.txt", "\x1A");
    // Big-endian UTF-16 without a mark: each character has its zero byte in front, 12 bytes for
    // six characters. The encoding can be told only from where the zeros stand.
    const std::string strNames = folder.Write("names.txt", std::string("\0M\0A\0.\0M\0A\0"
                                                                       "1",
                                                                       12));
    // The advice that ends both encoding warnings, whichever of the two files they concern.
    const std::string strFix = u8"。请另存为 GBK：记事本里点“另存为”，编码选“ANSI”（中文 Windows "
                               u8"上就是 GBK）；其他编辑器选 GBK 或 GB2312";
    // Fixes the order of the output: first which names were used, then the warning about the file,
    // then its lines.
    EXPECT_EQ(RunCheck({strUtf8}, {"MA.MA1", "KDJ.K"}).out,
              u8"说明：没有给 --names，名称按开发宿主示例公式的 2 个名称检查：MA.MA1、KDJ.K。"
              u8"行情软件里的名称可能不同，可以用 --names 名称文件 给出\n"
              u8"文件：警告[encoding-utf8] 文件看来是 UTF-8 编码（带 BOM），插件按 GBK（代码页 "
              u8"936）读，中文会读成乱码，名称对不上，开头的 BOM 还会成为第一行名称的一部分" +
                  strFix +
                  u8"\n1: 锘縈A.MA1 | 名称 \"锘縈A.MA1\" | 偏移 0 | 条件 无 | "
                  u8"警告[name-unresolved] "
                  u8"宿主找不到名称“锘縈A.MA1”，页面上会显示“指标不存在”\n");
    // Default names are passed here too, but --names takes their place, so the remark about
    // defaults is absent. The names are taken as they would read once the file is saved as GBK.
    EXPECT_EQ(
        RunCheck({strEmpty, "--names", strNames}, {"MA.MA1"}).out,
        u8"文件：警告[empty-file] 文件里没有观察行，页面只显示“这个插件是我tvr用来显示指标数值"
        u8"调试定式的”\n"
        u8"名称文件：警告[encoding-utf16] 名称文件看来是 UTF-16 编码（大端，不带 BOM），插件按 "
        u8"GBK（代码页 936）读，每个字符都会读错，一行也对不上" +
            strFix + u8"。名称按另存为 GBK 之后的样子检查\n");
    // One empty file plays both parts, and each part gets a warning in its own words.
    EXPECT_EQ(
        RunCheck({strEmpty, "--names", strEmpty}, {}).out,
        u8"文件：警告[empty-file] 文件里没有观察行，页面只显示“这个插件是我tvr用来显示指标数值"
        u8"调试定式的”\n"
        u8"名称文件：警告[empty-file] 名称文件里没有名称，每个名称都会得到 name-unresolved 警告\n");
}

TEST(RunCheckCommandOutput, ReportsEachLineOfTheFile) {
    const TempFolder folder;
    // The 0x1A after the last line end closes the text and does not count as a third line.
    const std::string strFile =
        folder.Write("observers.txt", "MA.MA1\r\n" + kRange + "K" + kIn + "20\r\n\x1A");
    const RunResult result = RunCheck({strFile}, {"MA.MA1"});
    EXPECT_EQ(result.nStatus, 1);
    // The second line draws two warnings, first about its form and then about its name. The name
    // "K" is still cut out of the incomplete range and looked up.
    EXPECT_EQ(result.out, u8"说明：没有给 --names，名称按开发宿主示例公式的 1 个名称检查：MA.MA1。"
                          u8"行情软件里的名称可能不同，可以用 --names 名称文件 给出\n"
                          u8"1: MA.MA1 | 名称 \"MA.MA1\" | 偏移 0 | 条件 无\n"
                          u8"2: 一分钟线本股票K在20 | 名称 \"K\" | 偏移 0 | 条件 无 | "
                          u8"警告[range-incomplete] 范围写法不完整，缺少“至”，这一行没有条件；"
                          u8"应写作 一分钟线本股票名称在下限至上限之间 | "
                          u8"警告[name-unresolved] 宿主找不到名称“K”，页面上会显示“指标不存在”\n");
}

// Opens the output of every run that has neither --names nor default names; the tests below put it
// in front of what they expect.
const std::string kNoNamesChecked =
    u8"说明：没有给 --names，名称没有检查。要检查名称，把行情软件认得的指标线名称（例如 "
    u8"MA.MA1）导出或写进一个文本文件，每行一个，存成 GBK，再加上 --names 名称文件 运行\n";

// As tarvimo-check.exe runs, with no names of its own: without --names no name is called
// unknown, and the report says first that none was checked and how to have them checked.
TEST(RunCheckCommandOutput, WithoutNamesSaysNoNameWasChecked) {
    const TempFolder folder;
    const std::string strFile = folder.Write("observers.txt", "BOLL.UPPER\r\nMA.MA1[1]\r\n");
    const RunResult result = RunCheck({strFile}, {});
    // The remark that names went unchecked is no warning, so the status stays 0.
    EXPECT_EQ(result.nStatus, 0);
    EXPECT_EQ(result.out, kNoNamesChecked +
                              u8"1: BOLL.UPPER | 名称 \"BOLL.UPPER\" | 偏移 0 | 条件 无\n"
                              u8"2: MA.MA1[1] | 名称 \"MA.MA1\" | 偏移 1 | 条件 无\n");
}

// Each way of asking for help prints the usage, naming the program as its caller names it,
// and what a missing --names means for it.
TEST(RunCheckCommandOutput, HelpIsTheUsageOfTheProgram) {
    const std::string strRest = u8"按插件的读法逐行解读观察行文件（GBK 编码），每行输出一行：行号、"
                                u8"原文、名称、偏移、条件和警告。\n"
                                u8"  --names 名称文件  每行一个行情软件认得的名称；";
    const std::string strEnd = u8"  --help、-h、/?    显示这个说明\n"
                               u8"退出状态：0 没有警告，1 有警告，2 用法不对或文件读不了。\n";
    // The two texts differ in the program name of the first line and in what a missing --names
    // leads to: no check of names for one, the names of the built-in example formulas for the
    // other.
    const std::string strOwn = u8"用法：observer_check 文件 [--names 名称文件]\n" + strRest +
                               u8"不给时不检查名称\n" + strEnd;
    const std::string strDevhost = u8"用法：devhost check 文件 [--names 名称文件]\n" + strRest +
                                   u8"不给时按开发宿主示例公式的名称检查\n" + strEnd;
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> defaultNames;
        // Refers to one of the two strings above, which live as long as the table.
        const std::string& out;
    } cases[] = {
        {{"/?"}, {}, strOwn},
        {{"-h"}, {}, strOwn},
        {{"--help"}, {}, strOwn},
        {{"x.txt", "--names", "y.txt", "/?"}, {}, strOwn},
        {{"-h"}, {"MA.MA1"}, strDevhost},
    };
    for (const auto& c : cases) {
        // RunCheck is not used here because it fixes the program name, which has to vary.
        std::vector<const char*> argv;
        for (const std::string& arg : c.args)
            argv.push_back(arg.c_str());
        std::FILE* pOut = std::tmpfile();
        testing::internal::CaptureStderr();
        // An empty list of default names goes with "observer_check", a filled one with "devhost
        // check"; the help text has to follow both the name and the list.
        const int nStatus =
            checker::RunCheckCommand(c.defaultNames.empty() ? "observer_check" : "devhost check",
                                     argv, c.defaultNames, pOut);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(nStatus, 0);
        // The first argument labels a failure, since otherwise the cases look alike.
        EXPECT_EQ(ReadAll(pOut), c.out) << c.args.front();
        std::fclose(pOut);
    }
}

// Writes out each 16-bit unit in the chosen byte order, so "M" (0x004D) becomes 00 4D in
// big-endian order and 4D 00 in little-endian. No byte order mark is added; callers put one in
// front where they want it. A character beyond the plane is two units and takes four bytes.
std::string Utf16Bytes(const std::u16string& text, bool bBigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bBigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// A UTF-16 file reads as nothing on the page; after the warning each line is checked as it
// will read once saved as GBK, a character GBK has not (Thai, one beyond the plane) and an
// odd last byte lost as "?".
TEST(RunCheckCommandOutput, Utf16FileIsCheckedAsItReadsSavedAsGbk) {
    // The last line holds two characters that GBK lacks around a "B". U+1F600 is a pair of units
    // in UTF-16 but counts as one lost character, so the report says 2 and shows "?B?".
    const std::u16string text =
        u"MA.MA1[1]\r\n一分钟线本股票K在80至20之间\r\nA＞＝1\r\n\u0E01B\U0001F600\r\n";
    const std::string strWarning = u8"文件：警告[encoding-utf16] 文件看来是 UTF-16 编码（";
    const std::string strWhy =
        u8"），插件按 GBK（代码页 936）读，每个字符都会读错，一行也对不上。请另存为 GBK：记事本里点"
        u8"“另存为”，编码选“ANSI”（中文 Windows 上就是 GBK）；其他编辑器选 GBK 或 GB2312。下面各行"
        u8"按另存为 GBK 之后的样子检查";
    // The same four results are expected for both byte orders. The full-width signs of the third
    // line survive the conversion to GBK and therefore still draw their warning.
    const std::string strLines =
        u8"1: MA.MA1[1] | 名称 \"MA.MA1\" | 偏移 1 | 条件 无\n"
        u8"2: 一分钟线本股票K在80至20之间 | 名称 \"K\" | 偏移 0 | 条件 在 80 至 20 之间 | "
        u8"警告[range-reversed] 范围下限 80 大于上限 20，永远不会显示 OK：小的数写在“在”后面，"
        u8"大的数写在“至”后面\n"
        u8"3: A＞＝1 | 名称 \"A＞＝1\" | 偏移 0 | 条件 无 | 警告[fullwidth-operator] 全角的“＞＝”"
        u8"不是比较符，插件只认半角的 >=、<=、==：改成“>=”（切换到英文或半角输入再打）\n"
        u8"4: ?B? | 名称 \"?B?\" | 偏移 0 | 条件 无\n";
    // The third case ends in a single extra byte, which becomes a second line "?" and counts as
    // one lost character. In the last case nothing is lost, so the sentence about lost characters
    // has to be missing.
    const struct {
        std::string bytes;
        std::string out;
    } cases[] = {
        {"\xFF\xFE" + Utf16Bytes(text, false),
         strWarning + u8"小端，带 BOM" + strWhy +
             u8"；其中有 2 个字符 GBK 里没有，另存时会丢失，这里写作“?”\n" + strLines},
        {Utf16Bytes(text, true), strWarning + u8"大端，不带 BOM" + strWhy +
                                     u8"；其中有 2 个字符 GBK 里没有，另存时会丢失，这里写作“?”\n" +
                                     strLines},
        {"\xFE\xFF" + Utf16Bytes(u"MA.MA1\r\n", true) + "\x41",
         strWarning + u8"大端，带 BOM" + strWhy +
             u8"；其中有 1 个字符 GBK 里没有，另存时会丢失，这里写作“?”\n"
             u8"1: MA.MA1 | 名称 \"MA.MA1\" | 偏移 0 | 条件 无\n"
             u8"2: ? | 名称 \"?\" | 偏移 0 | 条件 无\n"},
        {"\xFF\xFE" + Utf16Bytes(u"KDJ.K\r\n", false),
         strWarning + u8"小端，带 BOM" + strWhy +
             u8"\n1: KDJ.K | 名称 \"KDJ.K\" | 偏移 0 | 条件 无\n"},
    };
    const TempFolder folder;
    for (const auto& c : cases) {
        // The same file name is used each time; opening it for writing cuts off the earlier
        // contents.
        const RunResult result = RunCheck({folder.Write("observers.txt", c.bytes)}, {});
        // The encoding warning alone gives status 1, even where the lines themselves have no
        // warning, as in the last case.
        EXPECT_EQ(result.nStatus, 1);
        EXPECT_EQ(result.out, kNoNamesChecked + c.out);
    }
}

} // namespace
