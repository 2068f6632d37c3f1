// What the checker makes of an observer line: the parsed fields, the line numbers, the
// warnings naming the outcome, and the names it asks the resolver for.
#include "CheckerTest.h"
#include "page/ArgLineItem.h"

#include <map>

namespace checker_test {
namespace {

// The expected fields of one line's report. fSecond matters for a range, where it is the upper
// limit; the other cases expect 0 there.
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

// The values are compared exactly, which is why the case for 0.1 is written as 0.1f: the float
// nearest to 0.1 does not equal the double.
TEST_P(ObserverCheckFields, AreTheParsedLine) {
    const FieldCase& c = GetParam();
    const SLineReport report = Check({c.line}).front();
    EXPECT_EQ(report.strText, c.line);
    EXPECT_EQ(report.strName, c.name);
    EXPECT_EQ(report.nBarOffset, c.nBarOffset);
    EXPECT_EQ(report.nCompareKind, c.nKind);
    EXPECT_EQ(report.fFirstValue, c.fFirst);
    EXPECT_EQ(report.fSecondValue, c.fSecond);
}

// "RSI.RSI1 [1] <= 30" keeps the space before the bracket in its name, while the spaces around the
// operator do not disturb the value. In "<=5" the operator has no name before it, so the whole
// line becomes the name, there is no condition, and the 5 is not read as a value.
INSTANTIATE_TEST_SUITE_P(
    Lines, ObserverCheckFields,
    testing::Values(FieldCase{"space_kept_in_name", "RSI.RSI1 [1] <= 30", "RSI.RSI1 ", 1,
                              kCompareAtMost, 30, 0},
                    FieldCase{"value_as_float", "A>=0.1", "A", 0, kCompareAtLeast, 0.1f, 0},
                    FieldCase{"range", kRange + "KDJ.K[-2]" + kIn + "20" + kTo + "80" + kEnd,
                              "KDJ.K", -2, kCompareRange, 20, 80},
                    FieldCase{"no_condition_values_zero", "<=5", "<=5", 0, kCompareNone, 0, 0}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(ObserverCheck, NumbersLinesFromOne) {
    const std::vector<SLineReport> reports = Check({"A", "", "B"});
    ASSERT_EQ(reports.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reports[i].nLine, i + 1);
    EXPECT_EQ(reports[2].strText, "B");
}

// The warnings say what the parse made of the line.
TEST(ObserverCheck, WarningsNameTheOutcome) {
    // Each key is a line in GBK bytes, each value a piece of the UTF-8 warning text. A line may
    // stand here once, since a map keeps a single entry per key. Literals are broken after an
    // escape when a hex digit follows: "\xBD" directly before "10" would be read as one longer
    // escape.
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
         u8"全角或中文的“＞＝”不是比较符，插件只认半角的 >=、<=、==：改成“>=”"},
        {"KDJ.K\xA1\xDD"
         "50",
         u8"全角或中文的“≥”不是比较符，插件只认半角的 >=、<=、==：改成“>=”（切换到英文或半角"
         u8"输入再打）"},
        {"A\xA1\xB6=1", u8"全角或中文的“《=”不是比较符，插件只认半角的 >=、<=、==：改成“<=”"},
        {"MA\xA3\xAEMA1",
         u8"全角或中文的句点“．”不是半角的“.”：名称“MA．MA1”和“MA.MA1”是两个不同的名称，宿主按前"
         u8"者查找。改成“.”"},
        {"A>=1\xA1\xA3"
         "5",
         u8"全角或中文的句点“。”不是半角的“.”：它不是小数点，数值只读到它前面。改成“.”"},
        {"\xC8\xD5\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1K" + kIn + "1" + kTo + "2" + kEnd,
         u8"“日线本股票”不开始范围：只有行首的“一分钟线本股票”开始范围，别的周期不行"},
        {"A>=1e999", u8"条件 >= inf 永远不会显示 OK：数值超出 32 位浮点数的范围（约 ±3.4e38），"
                     u8"读作无穷大，没有比它更大的数值"},
        {"A<=-1e39", u8"条件 <= -inf 永远不会显示 OK：数值超出 32 位浮点数的范围（约 ±3.4e38），"
                     u8"读作负无穷大，没有比它更小的数值"},
        {"A<=30&B", u8"“&”只在粘贴时把一段文字分成几个观察行；文件里它不分行"},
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
        // The words need only occur somewhere in the line's warnings, so a line may draw others
        // too; all of them are printed on failure.
        const std::string warnings = WarningsOf(Check({line}).front());
        EXPECT_NE(warnings.find(words), std::string::npos) << warnings;
    }
}

// The resolver is asked with the name exactly as parsed. It knows "RSI.RSI1" but is asked for
// "RSI.RSI1 ", so that line gets two keywords, one for the space and one for the name not found.
// The empty line is reported without a question.
TEST(ObserverCheck, AsksTheResolverForEachNameButNotForEmptyLines) {
    std::vector<std::string> asked;
    const auto resolves = [&](const std::string& name) {
        asked.push_back(name);
        return name == "MA.MA1" || name == "RSI.RSI1";
    };
    const std::vector<SLineReport> reports =
        Check({"MA.MA1>=3", "RSI.RSI1 [1]", "", "KDJ.K"}, resolves);
    EXPECT_EQ(asked, (std::vector<std::string>{"MA.MA1", "RSI.RSI1 ", "KDJ.K"}));
    EXPECT_EQ(KeywordsOf(reports[0]), Keywords{});
    EXPECT_EQ(KeywordsOf(reports[1]), (Keywords{"name-trailing-space", "name-unresolved"}));
    EXPECT_EQ(KeywordsOf(reports[2]), Keywords{"empty-line"});
    EXPECT_EQ(KeywordsOf(reports[3]), Keywords{"name-unresolved"});
}

// With no resolver given, an unknown name draws no name-unresolved warning, as nothing can say
// whether it exists.
TEST(ObserverCheck, WithoutResolverNamesAreNotChecked) {
    EXPECT_EQ(KeywordsOf(Check({"NO.SUCH"}).front()), Keywords{});
}

} // namespace
} // namespace checker_test
