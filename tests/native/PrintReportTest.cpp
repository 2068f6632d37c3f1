// The printed report: one UTF-8 line per observer line, and its condition in the floats
// the page holds.
#include "CheckerTest.h"

namespace checker_test {
namespace {

TEST(ReportLineText, IsOneUtf8LinePerObserverLine) {
    const std::vector<SLineReport> reports =
        Check({"RSI.RSI1 [1] <= 30", kRange + "KDJ.K" + kIn + "20" + kTo + "80.5" + kEnd,
               "MA\xFF>=0.1", "A"},
              [](const std::string& name) { return name != "A"; });
    std::string out;
    for (const SLineReport& report : reports)
        out += checker::ReportLineText(report);
    EXPECT_EQ(out,
              u8"1: RSI.RSI1 [1] <= 30 | 名称 \"RSI.RSI1\\x20\" | 偏移 1 | 条件 <= 30 | "
              u8"警告[name-trailing-space] 名称末尾有空白，宿主查找的是“RSI.RSI1\\x20”："
              u8"删去“[”前的空白\n"
              u8"2: 一分钟线本股票KDJ.K在20至80.5之间 | 名称 \"KDJ.K\" | 偏移 0 | "
              u8"条件 在 20 至 80.5 之间\n"
              u8"3: MA\\xFF>=0.1 | 名称 \"MA\\xFF\" | 偏移 0 | 条件 >= 0.1\n"
              u8"4: A | 名称 \"A\" | 偏移 0 | 条件 无 | "
              u8"警告[name-unresolved] 宿主找不到名称“A”，页面上会显示“指标不存在”\n");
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
    const std::string out = checker::ReportLineText(Check({GetParam().line}).front());
    const std::string label = u8"条件 ";
    const size_t nStart = out.find(label) + label.size();
    EXPECT_EQ(out.substr(nStart, out.find('\n', nStart) - nStart), GetParam().condition);
}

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

} // namespace
} // namespace checker_test
