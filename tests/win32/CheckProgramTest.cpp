// The packaged checker, tarvimo-check.exe, typed at the command prompt as a formula writer
// types it: what it prints for help, for a file that is not there, without --names and for
// a file saved as UTF-16, byte for byte, with the exit status.
#include "CheckerProcess.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Its output is UTF-8 with the C runtime's CR LF line ends.
std::string Lines(const std::string& text) {
    std::string out;
    for (const char ch : text)
        out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

const std::string kUsage =
    u8"用法：tarvimo-check.exe 文件 [--names 名称文件] [--format 格式文件] [--warnings-only]\n";
const std::string kEmptyPage = u8"。页面读不到观察行文件时列表是空的，页面只显示"
                               u8"“这个插件是我tvr用来显示指标数值调试定式的”\n";
const std::string kNoNamesChecked =
    u8"说明：没有给 --names，名称没有检查。要检查名称，新建一个文本文件，把行情软件认得的指标线名称"
    u8"写进去，每行一个，和观察行里的写法一字不差，例如 "
    u8"MA.MA1（在“编辑显示的指标”对话框里点“增加”，"
    u8"从宿主的指标选择框选一个指标，加到列表里的就是它的名称），存成 GBK、UTF-8 或 UTF-16 都可以，"
    u8"再加上 --names 名称文件 运行\n";

class CheckProgram : public testing::Test {
protected:
    SCheckerRun Run(const std::string& strArguments) {
        return RunChecker(strArguments, m_home.Settings());
    }
    void Write(const std::string& strName, const std::string& bytes) {
        m_home.Write(m_home.Settings() + strName, bytes);
    }

    const CTempHome m_home;
};

TEST_F(CheckProgram, EachWayOfAskingForHelpPrintsTheUsage) {
    const std::string strHelp =
        Lines(kUsage + u8"按插件的读法逐行解读观察行文件（GBK 编码），每行输出一行：行号、原文、"
                       u8"名称、偏移、条件、格式（有格式文件时）和警告。\n"
                       u8"  --names 名称文件  每行一个行情软件认得的名称；不给时不检查名称\n"
                       u8"  --format 格式文件 插件显示数值用的格式文件；不给时用观察行文件旁边的 "
                       u8"observers-format.txt（有的话）\n"
                       u8"  --warnings-only   只输出有警告的行；最后一行的合计照常\n"
                       u8"  --help、-h、/?    显示这个说明\n"
                       u8"退出状态：0 没有警告，1 有警告，2 用法不对或文件读不了。\n");
    for (const char* pszArguments : {"/?", "-h", "--help", "observers.txt /?"}) {
        const SCheckerRun run = Run(pszArguments);
        EXPECT_EQ(run.nStatus, 0u) << pszArguments;
        EXPECT_EQ(run.out, strHelp) << pszArguments;
        EXPECT_EQ(run.err, "") << pszArguments;
    }
}

// A name that no file can have is as missing as one that no file has.
TEST_F(CheckProgram, AFileThatIsNotThereIsCalledMissing) {
    // It was started in the folder Settings, which ends in a backslash.
    const std::string strFolder = m_home.Settings().substr(0, m_home.Settings().size() - 1);
    const struct {
        const char* pszName;
        std::string strFolder;
    } cases[] = {{"none.txt", strFolder},
                 {"no\\none.txt", strFolder + "\\no"},
                 {"a?b.txt", strFolder},
                 {"*.txt", strFolder}};
    for (const auto& c : cases) {
        const SCheckerRun run = Run(c.pszName);
        EXPECT_EQ(run.nStatus, 2u) << c.pszName;
        EXPECT_EQ(run.out, "") << c.pszName;
        EXPECT_EQ(run.err, Lines(u8"找不到文件“" + std::string(c.pszName) + u8"”（在文件夹“" +
                                 c.strFolder + u8"”里找的）" + kEmptyPage));
    }
    Write("observers.txt", "MA.MA1\r\n");
    const SCheckerRun run = Run("observers.txt --names *.txt");
    EXPECT_EQ(run.nStatus, 2u);
    EXPECT_EQ(run.err, Lines(u8"找不到名称文件“*.txt”（在文件夹“" + strFolder + u8"”里找的）\n"));
    const SCheckerRun full = Run("\"" + strFolder + "\\none.txt\"");
    EXPECT_EQ(full.err, Lines(u8"找不到文件“" + strFolder + u8"\\none.txt”" + kEmptyPage));
}

TEST_F(CheckProgram, UsageErrorsNameThePackagedProgram) {
    Write("observers.txt", "MA.MA1\r\n");
    const SCheckerRun run = Run("observers.txt --nmaes x");
    EXPECT_EQ(run.nStatus, 2u);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, Lines(u8"tarvimo-check.exe: 未知的选项“--nmaes”\n" + kUsage));
    // A path with spaces typed without quotes.
    const SCheckerRun spaced = Run("C:\\My Stock\\observers.txt");
    EXPECT_EQ(spaced.nStatus, 2u);
    EXPECT_EQ(spaced.err,
              Lines(u8"tarvimo-check.exe: 只能检查一个文件，多了“Stock\\observers.txt”。"
                    u8"路径里有空格时，要用英文双引号把整个路径括起来，如 "
                    u8"tarvimo-check.exe \"C:\\My Stock\\observers.txt\"\n" +
                    kUsage));
}

// It knows no names of the application's: without --names none is called unknown.
TEST_F(CheckProgram, WithoutNamesNoNameIsCalledUnknown) {
    Write("observers.txt", "BOLL.UPPER\r\nMA.MA1[2]>=10.5\r\n");
    Write("names.txt", "MA.MA1\r\n");
    const SCheckerRun run = Run("observers.txt");
    EXPECT_EQ(run.nStatus, 0u);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Lines(kNoNamesChecked +
                             u8"1: BOLL.UPPER | 名称 \"BOLL.UPPER\" | 偏移 0 | 条件 无\n"
                             u8"2: MA.MA1[2]>=10.5 | 名称 \"MA.MA1\" | 偏移 2 | 条件 >= 10.5\n"
                             u8"合计：2 行，没有警告\n"));
    const SCheckerRun named = Run("observers.txt --names names.txt");
    EXPECT_EQ(named.nStatus, 1u);
    EXPECT_EQ(named.out,
              Lines(u8"1: BOLL.UPPER | 名称 \"BOLL.UPPER\" | 偏移 0 | 条件 无 | "
                    u8"警告[name-unresolved] 宿主找不到名称“BOLL.UPPER”，页面上会显示“指标不存在”\n"
                    u8"2: MA.MA1[2]>=10.5 | 名称 \"MA.MA1\" | 偏移 2 | 条件 >= 10.5\n"
                    u8"合计：2 行，1 行有警告；警告 1 个：name-unresolved 1 个\n"));
}

// Notepad's "Unicode": after the file's warning, each line as it reads once saved as GBK,
// with Windows' own code page 936 and no best fit, a character it has not becoming "?".
TEST_F(CheckProgram, Utf16FileIsCheckedAsItReadsSavedAsGbk) {
    const std::wstring text = L"MA.MA1[1]\r\n一分钟线本股票K在80至20之间\r\nA＞＝1\r\n\x0E01"
                              L"B\xD83D\xDE00\r\n";
    std::string bytes = "\xFF\xFE";
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    Write("observers.txt", bytes);
    const SCheckerRun run = Run("observers.txt");
    EXPECT_EQ(run.nStatus, 1u);
    EXPECT_EQ(
        run.out,
        Lines(
            kNoNamesChecked +
            u8"文件：警告[encoding-utf16] 文件看来是 UTF-16 编码（小端，带 BOM），插件按 "
            u8"GBK（代码页 "
            u8"936）读，每个字符都会读错，一行也对不上。请另存为 GBK：记事本里点“另存为”，编码选"
            u8"“ANSI”（中文 Windows 上就是 GBK）；其他编辑器选 GBK 或 GB2312。下面各行按另存为 GBK "
            u8"之后的样子检查；其中有 2 个字符 GBK 里没有，另存时会丢失，这里写作“?”\n"
            u8"1: MA.MA1[1] | 名称 \"MA.MA1\" | 偏移 1 | 条件 无\n"
            u8"2: 一分钟线本股票K在80至20之间 | 名称 \"K\" | 偏移 0 | 条件 在 80 至 20 之间 | "
            u8"警告[range-reversed] 范围下限 80 大于上限 20，永远不会显示 OK：小的数写在“在”"
            u8"后面，大的数写在“至”后面\n"
            u8"3: A＞＝1 | 名称 \"A＞＝1\" | 偏移 0 | 条件 无 | 警告[fullwidth-operator] "
            u8"全角或中文的“＞＝”不是比较符，插件只认半角的 "
            u8">=、<=、==：改成“>=”（切换到英文或半角输入"
            u8"再打）\n"
            u8"4: ?B? | 名称 \"?B?\" | 偏移 0 | 条件 无\n"
            u8"合计：4 行，2 行有警告；警告 3 个：encoding-utf16 1 个、fullwidth-operator 1 个、"
            u8"range-reversed 1 个\n"));
}

} // namespace
