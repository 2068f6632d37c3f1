// The format rules read from the format file's text, and the file itself read from disk,
// against the rules and ignored lines each case spells out.
#include "page/FormatRuleFile.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// Found by argument lookup, so beside the records, outside the unnamed namespace.
static bool operator==(SValueFormat a, SValueFormat b) {
    // Both fields count, so {2, true} and {2, false} are different formats although their decimals
    // agree.
    return a.nDecimals == b.nDecimals && a.bTenThousands == b.bTenThousands;
}

// All three fields must agree, so a line ignored for the right reason but pointing at the wrong
// earlier rule still fails a case.
static bool operator==(const SIgnoredRuleLine& a, const SIgnoredRuleLine& b) {
    return std::tie(a.nLine, a.eWhy, a.nRuleLine) == std::tie(b.nLine, b.eWhy, b.nRuleLine);
}

// The decimals are left out for a ten-thousands format: {2, true} and {0, true} both print as
// "wan" in a failure message, though operator== tells them apart.
static std::ostream& operator<<(std::ostream& out, SValueFormat format) {
    return out << (format.bTenThousands ? "wan" : std::to_string(format.nDecimals));
}

// The reason is printed as its enumerator's number, to be looked up in EIgnoredRule when a case
// fails.
static std::ostream& operator<<(std::ostream& out, const SIgnoredRuleLine& line) {
    return out << "line " << line.nLine << " why " << static_cast<int>(line.eWhy) << " rule "
               << line.nRuleLine;
}

namespace {

// Two GBK bytes written as escapes, because a plain literal would take the encoding of this source
// file; the utf8 case further down shows that form of the character being turned down.
const std::string kWan = "\xCD\xF2"; // 万

using Rules = std::map<std::string, SValueFormat>;

// The formats of the rules that stand, by name.
Rules FormatsOf(const SFormatRules& rules) {
    // Just the format of each rule is copied, which lets the cases spell their rules as pairs of
    // name and format; whatever else a rule holds is not compared.
    Rules formats;
    for (const auto& [strName, rule] : rules.byName)
        formats.emplace(strName, rule.format);
    return formats;
}
using Ignored = std::vector<SIgnoredRuleLine>;

// The rule text is the bare character without a digit, so the 2 decimals are the reader's own
// choice for this format.
constexpr SValueFormat kWanFormat = {2, true};
constexpr EIgnoredRule kNotARule = EIgnoredRule::kNotARule;
constexpr EIgnoredRule kUnknown = EIgnoredRule::kUnknownFormat;
constexpr EIgnoredRule kDuplicate = EIgnoredRule::kDuplicateName;

// One text and the whole result it must give. The ignored lines stand in file order, each with its
// number counted from 1, the reason, and the line of the rule that already holds the name; that
// last number is 0 when the reason is not a duplicate.
struct SRulesCase {
    // Also the suffix of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores, as GoogleTest requires.
    const char* pszName;
    std::string text;
    Rules byName;
    SValueFormat defaultFormat;
    Ignored ignored;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const SRulesCase& test, std::ostream* out) {
    *out << test.pszName;
}

class FormatRulesRead : public testing::TestWithParam<SRulesCase> {};

TEST_P(FormatRulesRead, GivesTheRulesAndNamesEveryIgnoredLine) {
    const SRulesCase& test = GetParam();
    const SFormatRules rules = ReadFormatRules(test.text);
    EXPECT_EQ(FormatsOf(rules), test.byName);
    EXPECT_EQ(rules.defaultFormat, test.defaultFormat);
    EXPECT_EQ(rules.ignored, test.ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatRulesRead,
    testing::Values(
        SRulesCase{"empty", "", {}, kThreeDecimals, {}},
        SRulesCase{"every_format",
                   "A=0\nB=1\nC=2\nD=3\nE=4\nF=5\nG=6\nH=" + kWan + "\n",
                   {{"A", {0, false}},
                    {"B", {1, false}},
                    {"C", {2, false}},
                    {"D", {3, false}},
                    {"E", {4, false}},
                    {"F", {5, false}},
                    {"G", {6, false}},
                    {"H", kWanFormat}},
                   kThreeDecimals,
                   {}},
        SRulesCase{"default_and_names",
                   "*=1\r\nMA.MA1=" + kWan + "\r\nVOL.VOLUME=0",
                   {{"MA.MA1", kWanFormat}, {"VOL.VOLUME", {0, false}}},
                   {1, false},
                   {}},
        SRulesCase{"white_space_trimmed_blank_lines_skipped",
                   "\n \t MA.MA1 \t=\t 2 \r\n\r\n   \n\v\f*= " + kWan + " \n",
                   {{"MA.MA1", {2, false}}},
                   kWanFormat,
                   {}},
        SRulesCase{"not_rules",
                   "MA.MA1\n=2\n  = 3\nKDJ.K:2\n\xA1\xA1=2\n",
                   {{"\xA1\xA1", {2, false}}}, // the full-width space is no white space
                   kThreeDecimals,
                   {{1, kNotARule, 0}, {2, kNotARule, 0}, {3, kNotARule, 0}, {4, kNotARule, 0}}},
        SRulesCase{"unknown_formats",
                   "A=7\nB=-1\nC=\nD=3.0\nE=03\nF=" + kWan + kWan + "\nG=\xD2\xDA\nH=2 2\nI=x\n",
                   {},
                   kThreeDecimals,
                   {{1, kUnknown, 0},
                    {2, kUnknown, 0},
                    {3, kUnknown, 0},
                    {4, kUnknown, 0},
                    {5, kUnknown, 0},
                    {6, kUnknown, 0},
                    {7, kUnknown, 0},
                    {8, kUnknown, 0},
                    {9, kUnknown, 0}}},
        SRulesCase{"first_rule_stands",
                   "MA.MA1=1\n*=2\nMA.MA1=4\n*=5\n MA.MA1 = 6\nMA.MA1=9\nma.ma1=0\n",
                   {{"MA.MA1", {1, false}}, {"ma.ma1", {0, false}}},
                   {2, false},
                   {{3, kDuplicate, 1}, {4, kDuplicate, 2}, {5, kDuplicate, 1}, {6, kUnknown, 0}}},
        SRulesCase{"an_ignored_rule_leaves_the_name_free",
                   "A=9\nA=2\n",
                   {{"A", {2, false}}},
                   kThreeDecimals,
                   {{1, kUnknown, 0}}},
        SRulesCase{"the_first_equals_sign_ends_the_name",
                   "A=B=2\nC==2\n",
                   {},
                   kThreeDecimals,
                   {{1, kUnknown, 0}, {2, kUnknown, 0}}}),
    [](const testing::TestParamInfo<SRulesCase>& info) { return info.param.pszName; });

// The rule reader trims its names, so no rule can be written for a name ending in a space; the
// look-up therefore has to find MA.MA1 for "MA.MA1 ", the name that a line like "MA.MA1 [1]"
// gives. Case is not forgiven: ma.ma1 falls to the default, and without a "*" rule the default is
// three decimals.
TEST(FormatRulesLookUp, ANameTakesItsRuleOtherwiseTheDefault) {
    const SFormatRules rules = ReadFormatRules("MA.MA1=1\n*=" + kWan + "\n");
    EXPECT_EQ(FormatOfName(rules, "MA.MA1"), (SValueFormat{1, false}));
    EXPECT_EQ(FormatOfName(rules, "MA.MA1 "), (SValueFormat{1, false})); // cut before " ["
    EXPECT_EQ(FormatOfName(rules, "MA.MA2"), kWanFormat);
    EXPECT_EQ(FormatOfName(rules, "ma.ma1"), kWanFormat);
    EXPECT_EQ(FormatOfName(ReadFormatRules(""), "MA.MA1"), kThreeDecimals);
}

// A folder of one test's files, removed at its end.
class FormatRuleFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char szTemplate[] = "/tmp/tarvimo-format-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_strFolder = szTemplate;
        // Only the path is set here. A test that does not call Write finds no file at it.
        m_strPath = m_strFolder + "/observers-format.txt";
    }
    void TearDown() override { std::filesystem::remove_all(m_strFolder); }

    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before a load that follows.
    void Write(const std::string& bytes) { std::ofstream(m_strPath, std::ios::binary) << bytes; }

    std::string m_strFolder;
    std::string m_strPath;
};

struct SFileCase {
    const char* pszName;
    std::string bytes;
    EFormatFile eResult;
    Rules byName;
};

void PrintTo(const SFileCase& test, std::ostream* out) {
    *out << test.pszName;
}

const std::string kGbkRules = "MA.MA1=1\n\xD6\xD0\xCE\xC4.A=" + kWan + "\n"; // 中文.A in GBK

class FormatRuleFileRead : public FormatRuleFileOnDisk,
                           public testing::WithParamInterface<SFileCase> {};

TEST_P(FormatRuleFileRead, GivesItsRulesOnlyWhenItIsGbkAndSmallEnough) {
    const SFileCase& test = GetParam();
    Write(test.bytes);
    // The rules start out holding a rule and a default of their own. A load that failed and left
    // them alone would show STALE or zero decimals below.
    SFormatRules rules = ReadFormatRules("STALE=1\n*=0\n");
    EXPECT_EQ(LoadFormatRules(m_strPath.c_str(), rules), test.eResult);
    EXPECT_EQ(FormatsOf(rules), test.byName);
    if (test.eResult != EFormatFile::kRead)
        EXPECT_EQ(rules.defaultFormat, kThreeDecimals);
}

// The spaces after the rule's line form one blank line, which is skipped, so the text gives the
// same single rule at any size from 9 bytes, the length of that first line, upwards.
std::string Padded(std::size_t nSize) {
    std::string bytes = "MA.MA1=1\n";
    bytes.resize(nSize, ' ');
    return bytes;
}

// The size bound is inclusive: kMaxFormatFileSize bytes are read, one more is too large. In utf8
// the bytes pair up as GBK until 87 0A, where a line feed cannot be a second byte. The bytes of
// utf8_mark would all pair up, so the mark itself has to be noticed. The UTF-16 texts need an
// explicit length because they hold NUL bytes, and "\0001" is a NUL followed by the digit 1, as an
// octal escape ends after three digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatRuleFileRead,
    testing::Values(
        SFileCase{"gbk",
                  kGbkRules,
                  EFormatFile::kRead,
                  {{"MA.MA1", {1, false}}, {"\xD6\xD0\xCE\xC4.A", kWanFormat}}},
        SFileCase{"empty", "", EFormatFile::kRead, {}},
        SFileCase{"utf8",
                  "MA.MA1=1\n\xE4\xB8\xAD\xE6\x96\x87.A=\xE4\xB8\x87\n",
                  EFormatFile::kNotGbk,
                  {}},
        SFileCase{"utf8_mark", "\xEF\xBB\xBFMA.MA1=1\n", EFormatFile::kNotGbk, {}},
        SFileCase{"utf16", std::string("M\0A\0=\0001\0\n\0", 10), EFormatFile::kNotGbk, {}},
        SFileCase{"utf16_mark", std::string("\xFF\xFEM\0=\0001\0", 8), EFormatFile::kNotGbk, {}},
        SFileCase{"one_megabyte",
                  Padded(kMaxFormatFileSize),
                  EFormatFile::kRead,
                  {{"MA.MA1", {1, false}}}},
        SFileCase{"a_byte_more", Padded(kMaxFormatFileSize + 1), EFormatFile::kTooLarge, {}},
        SFileCase{"much_larger", Padded(5 * kMaxFormatFileSize), EFormatFile::kTooLarge, {}}),
    [](const testing::TestParamInfo<SFileCase>& info) { return info.param.pszName; });

TEST_F(FormatRuleFileOnDisk, MissingFileOrAFolderGivesThreeDecimals) {
    SFormatRules rules = ReadFormatRules("*=0\n");
    EXPECT_EQ(LoadFormatRules(m_strPath.c_str(), rules), EFormatFile::kMissing);
    EXPECT_EQ(rules.defaultFormat, kThreeDecimals);
    std::filesystem::create_directory(m_strPath);
    // Set back to zero decimals, or the check after the second load would pass on what the first
    // load left.
    rules = ReadFormatRules("*=0\n");
    EXPECT_EQ(LoadFormatRules(m_strPath.c_str(), rules), EFormatFile::kFolder);
    EXPECT_EQ(rules.defaultFormat, kThreeDecimals);
}

} // namespace
