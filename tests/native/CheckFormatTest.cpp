// What the checker says of the format file beside the observer file, or the one --format
// names: how each rule the page leaves aside is named, and the format each line gets.
#include "CheckerRun.h"

namespace checker_test {
namespace {

const std::string kList = "MA.MA1\r\nMA.MA1[1]>=10\r\nVOL\r\nKDJ.K\r\n";
const std::string kNames = "MA.MA1\r\nVOL\r\nKDJ.K\r\nRSI.RSI1\r\n";

// The report of kList's lines, each with the format given for it ("" for none).
std::string ListReport(const std::string (&formats)[4]) {
    const std::string lines[] = {
        u8"1: MA.MA1 | 名称 \"MA.MA1\" | 偏移 0 | 条件 无",
        u8"2: MA.MA1[1]>=10 | 名称 \"MA.MA1\" | 偏移 1 | 条件 >= 10",
        u8"3: VOL | 名称 \"VOL\" | 偏移 0 | 条件 无",
        u8"4: KDJ.K | 名称 \"KDJ.K\" | 偏移 0 | 条件 无",
    };
    std::string strReport;
    for (size_t i = 0; i < 4; ++i)
        strReport += lines[i] + (formats[i].empty() ? "" : u8" | 格式 " + formats[i]) + "\n";
    return strReport;
}

const std::string kThreeDecimals[4] = {u8"3 位小数", u8"3 位小数", u8"3 位小数", u8"3 位小数"};
const std::string kNoFormat[4] = {"", "", "", ""};

class CheckFormat : public testing::Test {
protected:
    RunResult Run(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {m_strList, "--names", m_strNames};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCheck(args, {});
    }

    const TempFolder m_folder;
    const std::string m_strList = m_folder.Write("observers.txt", kList);
    const std::string m_strNames = m_folder.Write("names.txt", kNames);
    const std::string m_strBeside = m_folder.Path("observers-format.txt");
};

// Every kind of line the page leaves aside, in the file's order, and each line's format from
// the rules that stand: its name's, or the default's.
TEST_F(CheckFormat, NamesEachRuleLeftAsideAndGivesEachLineItsFormat) {
    m_folder.Write("observers-format.txt", "MA.MA1 = 2\r\n"
                                           "VOL=\xCD\xF2\r\n" // 万
                                           "*=1\r\n"
                                           "MA.MA1=4\r\n"
                                           "RSI.RSI1=0\r\n"
                                           "KDJ.K=7\r\n"
                                           "just text\r\n"
                                           "\r\n"
                                           " =3\r\n");
    const std::string strWarn = u8"格式文件：警告[";
    const RunResult result = Run();
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              u8"说明：格式文件“" + m_strBeside +
                  u8"”里有 4 条规则，每行的“格式”是页面显示它的数值的格式\n" + strWarn +
                  u8"format-duplicate] 第 4 行“MA.MA1=4”又给“MA.MA1”定了格式，不起作用：第 1 "
                  u8"行的规则有效\n" +
                  strWarn +
                  u8"format-name-unused] 第 5 行的名称“RSI.RSI1”列表里没有一行用到，这条规则不起"
                  u8"作用（名称区分大小写，要和观察行里的名称一字不差）\n" +
                  strWarn +
                  u8"format-unknown] 第 6 行“KDJ.K=7”的格式“7”插件不认得，这一行不起作用：格式"
                  u8"只能是 0 到 6（小数位数）或 万\n" +
                  strWarn +
                  u8"format-not-rule] 第 7 行“just text”不是规则，不起作用：规则要写成 名称=格"
                  u8"式，如 VOL=0\n" +
                  strWarn +
                  u8"format-not-rule] 第 9 行“=3”不是规则，不起作用：规则要写成 名称=格式，如 "
                  u8"VOL=0\n" +
                  ListReport({u8"2 位小数", u8"2 位小数", u8"万", u8"1 位小数"}) +
                  u8"合计：4 行，0 行有警告；警告 5 个：format-duplicate 1 个、format-name-unused "
                  u8"1 个、format-not-rule 2 个、format-unknown 1 个\n");
}

// A file the page takes nothing from, named with the reason: every line then shows three
// decimals. Without one, the report is as it always was.
TEST_F(CheckFormat, SaysWhyTheFileGivesNothing) {
    const std::string strEverywhere = u8"每行的数值都显示三位小数";
    const std::string strTooLarge(1024 * 1024 + 1, '\n');
    const struct {
        const char* pszName;
        std::string bytes; // beside the list; "" for a folder there, none at all when pszName is
        std::string strWarning;
    } cases[] = {
        {"none", "", ""},
        {"folder", "",
         u8"format-unreadable] “" + m_strBeside + u8"”是文件夹，不是格式文件，页面不读它，" +
             strEverywhere},
        {"utf8", "\xEF\xBB\xBFMA.MA1=2\r\n",
         u8"format-encoding] 格式文件看来是 UTF-8 编码（带 BOM），插件只读 GBK 的格式文件，整个文件"
         u8"不起作用，" +
             strEverywhere +
             u8"。请另存为 GBK：记事本里点“另存为”，编码选“ANSI”（中文 Windows 上就是 GBK）；其他编"
             u8"辑器选 GBK 或 GB2312"},
        {"too_large", strTooLarge,
         u8"format-too-large] 格式文件有 1048577 字节，超过 1 MB（1048576 字节），插件不读它，" +
             strEverywhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const TempFolder folder;
        const std::string strList = folder.Write("observers.txt", kList);
        const std::string strBeside = folder.Path("observers-format.txt");
        if (std::string(c.pszName) == "folder")
            std::filesystem::create_directory(strBeside);
        else if (!c.bytes.empty())
            folder.Write("observers-format.txt", c.bytes);
        std::string strWarning = c.strWarning;
        if (const size_t nAt = strWarning.find(m_strBeside); nAt != std::string::npos)
            strWarning.replace(nAt, m_strBeside.size(), strBeside);
        const RunResult result = RunCheck({strList, "--names", m_strNames}, {});
        const bool bNone = strWarning.empty();
        EXPECT_EQ(result.nStatus, bNone ? 0 : 1);
        EXPECT_EQ(result.out,
                  (bNone ? "" : u8"格式文件：警告[" + strWarning + "\n") +
                      ListReport(bNone ? kNoFormat : kThreeDecimals) +
                      (bNone ? u8"合计：4 行，没有警告\n"
                             : u8"合计：4 行，0 行有警告；警告 1 个：" +
                                   strWarning.substr(0, strWarning.find(']')) + u8" 1 个\n"));
    }
}

// --format names the file in place of the one beside the list, and one it cannot read is
// a usage error, as a names file is.
TEST_F(CheckFormat, TheFileGivenTakesThePlaceOfTheOneBeside) {
    m_folder.Write("observers-format.txt", "*=5\r\n");
    const std::string strGiven = m_folder.Write("prices.txt", "*=0\r\nVOL=\xCD\xF2\r\n");
    const RunResult given = Run({"--format", strGiven});
    EXPECT_EQ(given.nStatus, 0);
    EXPECT_EQ(given.out, u8"说明：格式文件“" + strGiven +
                             u8"”里有 2 条规则，每行的“格式”是页面显示它的数值的格式\n" +
                             ListReport({u8"0 位小数", u8"0 位小数", u8"万", u8"0 位小数"}) +
                             u8"合计：4 行，没有警告\n");

    const std::string strMissing = m_folder.Path("missing.txt");
    const RunResult missing = Run({"--format", strMissing});
    EXPECT_EQ(missing.nStatus, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, u8"找不到格式文件“" + strMissing + u8"”\n");
}

} // namespace
} // namespace checker_test
