// What the checker command says: the problem with its arguments or files, what it checked
// against, each line's report, its usage, and a UTF-16 file as it reads saved as GBK.
#include "CheckerRun.h"
#include "CheckerTest.h"

namespace checker_test {
namespace {

// Compares what the checker prints with expected text written out in full, down to the line breaks
// and the closing counts. Most tests write small files to a temporary folder, pass them to
// RunCheck and compare its streams and status; the help test calls RunCheckCommand itself, with
// its own program name and output file. Text shared by several cases is kept in string pieces that
// are joined around the parts that differ. Utf16Bytes makes the UTF-16 input in either byte order
// and adds no byte order mark, so a case that wants one puts it in front.
std::string Utf16Bytes(const std::u16string& text, bool bBigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bBigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// What a usage error or an unreadable file says: the problem itself, by name.
TEST(RunCheckCommandOutput, NamesWhatIsWrong) {
    const TempFolder folder;
    const std::string strFile = folder.Write("observers.txt", "MA.MA1\r\n");
    std::filesystem::create_directory(folder.Path("sub"));
    // Ends the messages about an observer file that cannot be read; those about a names file go
    // without it.
    const std::string strEmptyPage = u8"页面读不到观察行文件时列表是空的，页面只显示"
                                     u8"“这个插件是我tvr用来显示指标数值调试定式的”\n";
    const std::string strUsage =
        u8"用法：observer_check 文件 [--names 名称文件] [--format 格式文件] [--warnings-only]\n";
    // A relative path that is not found is reported with the folder searched, so "no/names.txt"
    // gives the current folder plus "no", while paths in the temporary folder get no such note.
    // With several stray files the message names the first extra one, "b/stock", but its suggested
    // path joins all three with spaces and leaves out --names and its value.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{strFile, "--nmaes", "x"}, u8"observer_check: 未知的选项“--nmaes”\n" + strUsage},
        {{strFile, "--names", ""}, u8"observer_check: --names 的名称文件是空的\n" + strUsage},
        {{strFile, "--names"}, u8"observer_check: --names 后面缺少名称文件\n" + strUsage},
        {{strFile, "--format"}, u8"observer_check: --format 后面缺少格式文件\n" + strUsage},
        {{strFile, "--format", ""}, u8"observer_check: --format 的格式文件是空的\n" + strUsage},
        {{strFile, "--format", strFile, "--format", strFile},
         u8"observer_check: --format 只能给一次\n" + strUsage},
        {{""}, u8"observer_check: 要检查的文件名是空的\n" + strUsage},
        {{strFile, strFile},
         u8"observer_check: 只能检查一个文件，多了“" + strFile +
             u8"”。路径里有空格时，要用英文双引号把整个路径括起来，如 observer_check \"" + strFile +
             " " + strFile + "\"\n" + strUsage},
        {{"/home/a", "b/stock", "files/observers.txt", "--names", "n.txt"},
         u8"observer_check: "
         u8"只能检查一个文件，多了“b/stock”。路径里有空格时，要用英文双引号把整个路径"
         u8"括起来，如 observer_check \"/home/a b/stock files/observers.txt\"\n" +
             strUsage},
        {{"no-such-observers.txt"},
         u8"找不到文件“no-such-observers.txt”（在文件夹“" +
             std::filesystem::current_path().string() + u8"”里找的）。" + strEmptyPage},
        {{strFile, "--names", "no/names.txt"},
         u8"找不到名称文件“no/names.txt”（在文件夹“" +
             (std::filesystem::current_path() / "no").string() + u8"”里找的）\n"},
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
        // The whole text is compared, so a usage error must end with the usage line and an
        // unreadable file must not.
        EXPECT_EQ(result.err, c.err);
    }
}

// The names the check knew, and what it found about the files as a whole, come before the
// lines: an encoding that is not GBK, a file without lines.
TEST(RunCheckCommandOutput, SaysWhatItCheckedAgainstAndWhatTheFilesAre) {
    const TempFolder folder;
    const std::string strUtf8 = folder.Write("utf8.txt", "\xEF\xBB\xBFMA.MA1\r\n");
    // A lone 0x1A byte counts as no line at all, so the report gives 0 lines and the empty-file
    // warning.
    const std::string strEmpty = folder.Write("empty.txt", "\x1A");
    // Big-endian text without a mark starts with a null byte, so without the length of 12 the
    // string would be empty. The "1" stands apart because "\01" would be read as one octal escape.
    const std::string strNames = folder.Write("names.txt", std::string("\0M\0A\0.\0M\0A\0"
                                                                       "1",
                                                                       12));
    // Starts with the full stop that closes the sentence it is appended to.
    const std::string strFix = u8"。请另存为 GBK：记事本里点“另存为”，编码选“ANSI”（中文 Windows "
                               u8"上就是 GBK）；其他编辑器选 GBK 或 GB2312";
    // Read as GBK, the mark's bytes EF BB BF and the following M (4D) pair up as EF BB and BF 4D,
    // two Chinese characters. The name becomes "锘縈A.MA1", which is not among the known names, so
    // one cause gives two warnings: one for the file and one for its line.
    EXPECT_EQ(
        RunCheck({strUtf8}, {"MA.MA1", "KDJ.K"}).out,
        u8"说明：没有给 --names，名称按开发宿主示例公式的 2 个名称检查：MA.MA1、KDJ.K。"
        u8"行情软件里的名称可能不同，可以用 --names 名称文件 给出\n"
        u8"文件：警告[encoding-utf8] 文件看来是 UTF-8 编码（带 BOM），插件按 GBK（代码页 "
        u8"936）读，中文会读成乱码，名称对不上，开头的 BOM 还会成为第一行名称的一部分" +
            strFix +
            u8"\n1: 锘縈A.MA1 | 名称 \"锘縈A.MA1\" | 偏移 0 | 条件 无 | "
            u8"警告[name-unresolved] "
            u8"宿主找不到名称“锘縈A.MA1”，页面上会显示“指标不存在”\n"
            u8"合计：1 行，1 行有警告；警告 2 个：encoding-utf8 1 个、name-unresolved 1 个\n");
    // The names file takes the place of the default names, so the note listing the defaults is
    // gone. The conversion is a note and not a warning, which leaves the count at 1.
    EXPECT_EQ(RunCheck({strEmpty, "--names", strNames}, {"MA.MA1"}).out,
              u8"说明：名称文件是 UTF-16 编码（大端，不带 BOM），已转换成 GBK（观察行文件的编码）"
              u8"再和名称比较\n"
              u8"文件：警告[empty-file] 文件里没有观察行，页面只显示“这个插件是我tvr用来显示指标"
              u8"数值调试定式的”\n"
              u8"合计：0 行，0 行有警告；警告 1 个：empty-file 1 个\n");
    // One empty file serves in both roles. Each role gets its own warning text, but both share a
    // keyword, so the summary adds them up as "empty-file 2".
    EXPECT_EQ(
        RunCheck({strEmpty, "--names", strEmpty}, {}).out,
        u8"文件：警告[empty-file] 文件里没有观察行，页面只显示“这个插件是我tvr用来显示指标数值"
        u8"调试定式的”\n"
        u8"名称文件：警告[empty-file] 名称文件里没有名称，每个名称都会得到 name-unresolved 警告\n"
        u8"合计：0 行，0 行有警告；警告 2 个：empty-file 2 个\n");
}

// A names file in another encoding is the checker's own input, not the page's: it is
// converted and each name found, whatever the encoding, with a note of what was done.
TEST(RunCheckCommandOutput, ConvertsANamesFileInUtf8OrUtf16) {
    const TempFolder folder;
    // The second name is written in GBK bytes, D6 B8 and B1 EA for the two characters of "指标", and
    // must match the same name converted from each encoding below.
    const std::string strFile = folder.Write("observers.txt", "MA.MA1\r\n\xD6\xB8\xB1\xEA>=1\r\n");
    const std::string strLines = u8"1: MA.MA1 | 名称 \"MA.MA1\" | 偏移 0 | 条件 无\n"
                                 u8"2: 指标>=1 | 名称 \"指标\" | 偏移 0 | 条件 >= 1\n"
                                 u8"合计：2 行，没有警告\n";
    const std::string strConverted = u8"，已转换成 GBK（观察行文件的编码）再和名称比较";
    // The u8 literals can fill a std::string only while they are made of plain char, as before
    // C++20 or with char8_t switched off. In the last case U+0E01 has no GBK form and becomes "?",
    // yet the two names the observer lines use are still found, so the lines are reported just as
    // in the other cases.
    const struct {
        std::string bytes;
        std::string out;
    } cases[] = {
        {u8"\uFEFFMA.MA1\r\n指标\r\n",
         u8"说明：名称文件是 UTF-8 编码（带 BOM）" + strConverted + "\n" + strLines},
        {u8"MA.MA1\r\n指标\r\n",
         u8"说明：名称文件是 UTF-8 编码（不带 BOM）" + strConverted + "\n" + strLines},
        {"\xFF\xFE" + Utf16Bytes(u"MA.MA1\r\n指标\r\n", false),
         u8"说明：名称文件是 UTF-16 编码（小端，带 BOM）" + strConverted + "\n" + strLines},
        {u8"\uFEFFMA.MA1\r\n指标\r\n\u0E01\r\n",
         u8"说明：名称文件是 UTF-8 编码（带 BOM）" + strConverted +
             u8"；其中有 1 个字符 GBK 里没有，写作“?”，带这些字符的名称都对不上\n" + strLines},
    };
    for (const auto& c : cases) {
        const RunResult result =
            RunCheck({strFile, "--names", folder.Write("names.txt", c.bytes)}, {});
        // Neither the conversion nor a lost character counts as a warning, so the status stays 0.
        EXPECT_EQ(result.nStatus, 0);
        EXPECT_EQ(result.out, c.out);
    }
}

TEST(RunCheckCommandOutput, ReportsEachLineOfTheFile) {
    const TempFolder folder;
    // The second line stops after its lower bound, so it has no condition, and its name K is not
    // among the known ones. The 0x1A after the last line break does not become a third line.
    const std::string strFile =
        folder.Write("observers.txt", "MA.MA1\r\n" + kRange + "K" + kIn + "20\r\n\x1A");
    const RunResult result = RunCheck({strFile}, {"MA.MA1"});
    EXPECT_EQ(result.nStatus, 1);
    // Within a line the range warning comes before the name warning, while the summary lists the
    // keywords alphabetically, with name-unresolved first.
    EXPECT_EQ(result.out, u8"说明：没有给 --names，名称按开发宿主示例公式的 1 个名称检查：MA.MA1。"
                          u8"行情软件里的名称可能不同，可以用 --names 名称文件 给出\n"
                          u8"1: MA.MA1 | 名称 \"MA.MA1\" | 偏移 0 | 条件 无\n"
                          u8"2: 一分钟线本股票K在20 | 名称 \"K\" | 偏移 0 | 条件 无 | "
                          u8"警告[range-incomplete] 范围写法不完整，缺少“至”，这一行没有条件；"
                          u8"应写作 一分钟线本股票名称在下限至上限之间 | "
                          u8"警告[name-unresolved] 宿主找不到名称“K”，页面上会显示“指标不存在”\n"
                          u8"合计：2 行，1 行有警告；警告 2 个：name-unresolved 1 个、"
                          u8"range-incomplete 1 个\n");
}

// Opens each report made with neither --names nor default names. It ends in a line break, so the
// expected lines can be appended directly.
const std::string kNoNamesChecked =
    u8"说明：没有给 --names，名称没有检查。要检查名称，新建一个文本文件，把行情软件认得的指标线名称"
    u8"写进去，每行一个，和观察行里的写法一字不差，例如 "
    u8"MA.MA1（在“编辑显示的指标”对话框里点“增加”，"
    u8"从宿主的指标选择框选一个指标，加到列表里的就是它的名称），存成 GBK、UTF-8 或 UTF-16 都可以，"
    u8"再加上 --names 名称文件 运行\n";

// As tarvimo-check.exe runs, with no names of its own: without --names no name is called
// unknown, and the report says first that none was checked and how to have them checked.
TEST(RunCheckCommandOutput, WithoutNamesSaysNoNameWasChecked) {
    const TempFolder folder;
    const std::string strFile = folder.Write("observers.txt", "BOLL.UPPER\r\nMA.MA1[1]\r\n");
    const RunResult result = RunCheck({strFile}, {});
    EXPECT_EQ(result.nStatus, 0);
    EXPECT_EQ(result.out, kNoNamesChecked +
                              u8"1: BOLL.UPPER | 名称 \"BOLL.UPPER\" | 偏移 0 | 条件 无\n"
                              u8"2: MA.MA1[1] | 名称 \"MA.MA1\" | 偏移 1 | 条件 无\n"
                              u8"合计：2 行，没有警告\n");
}

// A long report is read from its end: the summary counts the lines and each kind of warning,
// and with --warnings-only the lines without one are left out.
TEST(RunCheckCommandOutput, EndsWithTheCountsAndCanLeaveOutLinesWithoutWarnings) {
    const TempFolder folder;
    const std::string strFile =
        folder.Write("observers.txt", "MA.MA1\r\nA>1\r\nRSI.RSI1 [1]\r\nB>2\r\nKDJ.K\r\n");
    // A lone ">" splits nothing, so all of "A>1" is taken as the name, which is then also unknown.
    // The blank before "[" stays in the name and is printed as \x20 to make it visible, and
    // "RSI.RSI1\x20" is what gets looked up.
    const std::string strWarned =
        u8"2: A>1 | 名称 \"A>1\" | 偏移 0 | 条件 无 | 警告[single-operator] 单独的“>”不是比较符："
        u8"大于要写 >=（插件的 >= 就是大于，等于不算） | 警告[name-unresolved] "
        u8"宿主找不到名称“A>1”，"
        u8"页面上会显示“指标不存在”\n"
        u8"3: RSI.RSI1 [1] | 名称 \"RSI.RSI1\\x20\" | 偏移 1 | 条件 无 | 警告[name-trailing-space] "
        u8"名称末尾有空白，宿主查找的是“RSI.RSI1\\x20”：删去“[”前的空白 | 警告[name-unresolved] "
        u8"宿主找不到名称“RSI.RSI1\\x20”，页面上会显示“指标不存在”\n"
        u8"4: B>2 | 名称 \"B>2\" | 偏移 0 | 条件 无 | 警告[single-operator] 单独的“>”不是比较符："
        u8"大于要写 >=（插件的 >= 就是大于，等于不算） | 警告[name-unresolved] "
        u8"宿主找不到名称“B>2”，"
        u8"页面上会显示“指标不存在”\n";
    const std::string strSummary = u8"合计：5 行，3 行有警告；警告 6 个：name-trailing-space 1 个、"
                                   u8"name-unresolved 3 个、single-operator 2 个\n";
    // The known names are listed in the order in which they are passed in.
    const std::string strNames = u8"说明：没有给 --names，名称按开发宿主示例公式的 2 个名称检查："
                                 u8"KDJ.K、MA.MA1。行情软件里的名称可能不同，可以用 --names "
                                 u8"名称文件 给出\n";
    const RunResult all = RunCheck({strFile}, {"KDJ.K", "MA.MA1"});
    EXPECT_EQ(all.nStatus, 1);
    EXPECT_EQ(all.out, strNames + u8"1: MA.MA1 | 名称 \"MA.MA1\" | 偏移 0 | 条件 无\n" + strWarned +
                           u8"5: KDJ.K | 名称 \"KDJ.K\" | 偏移 0 | 条件 无\n" + strSummary);
    // The option stands before the file here, which must make no difference. The lines kept have
    // their numbers from the file, 2 to 4, and are not counted afresh.
    const RunResult warned = RunCheck({"--warnings-only", strFile}, {"KDJ.K", "MA.MA1"});
    EXPECT_EQ(warned.nStatus, 1);
    EXPECT_EQ(warned.out, strNames + strWarned + strSummary);
}

// Each way of asking for help prints the usage, naming the program as its caller names it,
// and what a missing --names means for it.
TEST(RunCheckCommandOutput, HelpIsTheUsageOfTheProgram) {
    // Breaks off inside the description of --names, because the rest of that sentence depends on
    // whether the program has default names.
    const std::string strRest = u8"按插件的读法逐行解读观察行文件（GBK 编码），每行输出一行：行号、"
                                u8"原文、名称、偏移、条件、格式（有格式文件时）和警告。\n"
                                u8"  --names 名称文件  每行一个行情软件认得的名称；";
    const std::string strEnd =
        u8"  --format 格式文件 插件显示数值用的格式文件；不给时用观察行文件旁"
        u8"边的 observers-format.txt（有的话）\n"
        u8"  --warnings-only   只输出有警告的行；最后一行的合计照常\n"
        u8"  --help、-h、/?    显示这个说明\n"
        u8"退出状态：0 没有警告，1 有警告，2 用法不对或文件读不了。\n";
    const std::string strOwn =
        u8"用法：observer_check 文件 [--names 名称文件] [--format 格式文件] [--warnings-only]\n" +
        strRest + u8"不给时不检查名称\n" + strEnd;
    const std::string strDevhost =
        u8"用法：devhost check 文件 [--names 名称文件] [--format 格式文件] [--warnings-only]\n" +
        strRest + u8"不给时按开发宿主示例公式的名称检查\n" + strEnd;
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> defaultNames;
        // A reference to one of the usage strings above, which therefore have to be declared
        // before the table and outlive it.
        const std::string& out;
    } cases[] = {
        {{"/?"}, {}, strOwn},
        {{"-h"}, {}, strOwn},
        {{"--help"}, {}, strOwn},
        {{"x.txt", "--names", "y.txt", "/?"}, {}, strOwn},
        {{"-h"}, {"MA.MA1"}, strDevhost},
    };
    for (const auto& c : cases) {
        // Holds only the arguments, since the program's name is passed separately. The pointers
        // lead into the strings of c.args, so both loops must go by reference: a copied string
        // would be gone before the call.
        std::vector<const char*> argv;
        for (const std::string& arg : c.args)
            argv.push_back(arg.c_str());
        // Receives the report; a file from tmpfile is deleted when it is closed, so ReadAll has to
        // come before fclose.
        std::FILE* pOut = std::tmpfile();
        // Capturing starts just before the call and ends with GetCapturedStderr, so only what the
        // command itself writes to the error stream is checked.
        testing::internal::CaptureStderr();
        // The row's default names also choose the program name: without them it is
        // "observer_check", with them "devhost check". The usage text must fit both the name and
        // the defaults.
        const int nStatus =
            checker::RunCheckCommand(c.defaultNames.empty() ? "observer_check" : "devhost check",
                                     argv, c.defaultNames, pOut);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(nStatus, 0);
        EXPECT_EQ(ReadAll(pOut), c.out) << c.args.front();
        std::fclose(pOut);
    }
}

// The editor opens on at most 100,000 lines; the page shows a longer list all the same.
TEST(RunCheckCommandOutput, SaysTheEditorWillNotOpenALongerList) {
    const TempFolder folder;
    std::string lines;
    // Every line ends in a line break, and the last break does not open another line, so this is
    // exactly the 100000 lines that are still accepted without a warning.
    for (int i = 0; i < 100000; ++i)
        lines += "MA.MA1\r\n";
    const std::string strFirstLine = u8"1: MA.MA1 | 名称 \"MA.MA1\" | 偏移 0 | 条件 无\n";
    const RunResult most = RunCheck({folder.Write("most.txt", lines)}, {});
    EXPECT_EQ(most.nStatus, 0);
    // Only the start of the long report is compared. The first line following the note directly
    // shows that no file warning came between them.
    EXPECT_EQ(most.out.substr(0, kNoNamesChecked.size() + strFirstLine.size()),
              kNoNamesChecked + strFirstLine);
    const std::string strWarning =
        u8"文件：警告[too-many-lines] 文件有 100001 行，页面照常显示，但编辑对话框最多打开 100000 "
        u8"行：点“编辑显示的指标”只会提示“显示的指标太多，列表中放不下，最多只能编辑100000个”，"
        u8"不能编辑。要在对话框里编辑，先在记事本里把文件删到 100000 行以内（存成 GBK）\n";
    const RunResult more = RunCheck({folder.Write("more.txt", lines + "MA.MA1")}, {});
    EXPECT_EQ(more.nStatus, 1);
    EXPECT_EQ(more.out.substr(0, kNoNamesChecked.size() + strWarning.size() + strFirstLine.size()),
              kNoNamesChecked + strWarning + strFirstLine);
}

// A UTF-16 file reads as nothing on the page; after the warning each line is checked as it
// will read once saved as GBK, a character GBK has not (Thai, one beyond the plane) and an
// odd last byte lost as "?".
TEST(RunCheckCommandOutput, Utf16FileIsCheckedAsItReadsSavedAsGbk) {
    const std::u16string text =
        u"MA.MA1[1]\r\n一分钟线本股票K在80至20之间\r\nA＞＝1\r\n\u0E01B\U0001F600\r\n";
    // Ends at an open bracket: each case adds its byte order and whether there is a mark, and
    // strWhy goes on from the closing bracket.
    const std::string strWarning = u8"文件：警告[encoding-utf16] 文件看来是 UTF-16 编码（";
    const std::string strWhy =
        u8"），插件按 GBK（代码页 936）读，每个字符都会读错，一行也对不上。请另存为 GBK：记事本里点"
        u8"“另存为”，编码选“ANSI”（中文 Windows 上就是 GBK）；其他编辑器选 GBK 或 GB2312。下面各行"
        u8"按另存为 GBK 之后的样子检查";
    const std::string strLines =
        u8"1: MA.MA1[1] | 名称 \"MA.MA1\" | 偏移 1 | 条件 无\n"
        u8"2: 一分钟线本股票K在80至20之间 | 名称 \"K\" | 偏移 0 | 条件 在 80 至 20 之间 | "
        u8"警告[range-reversed] 范围下限 80 大于上限 20，永远不会显示 OK：小的数写在“在”后面，"
        u8"大的数写在“至”后面\n"
        u8"3: A＞＝1 | 名称 \"A＞＝1\" | 偏移 0 | 条件 无 | 警告[fullwidth-operator] "
        u8"全角或中文的“＞＝”"
        u8"不是比较符，插件只认半角的 >=、<=、==：改成“>=”（切换到英文或半角输入再打）\n"
        u8"4: ?B? | 名称 \"?B?\" | 偏移 0 | 条件 无\n"
        u8"合计：4 行，2 行有警告；警告 3 个：encoding-utf16 1 个、fullwidth-operator 1 个、"
        u8"range-reversed 1 个\n";
    // Starts in mid-sentence, after the "0 " that ends the text in front of it.
    const std::string strOneWarning = u8"行有警告；警告 1 个：encoding-utf16 1 个\n";
    // The second case has no mark, so the byte order must be found from the text itself. In the
    // third, the single byte 41 after the last line break is half a unit: it makes a second line
    // that reads "?" and counts as one lost character.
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
             u8"2: ? | 名称 \"?\" | 偏移 0 | 条件 无\n"
             u8"合计：2 行，0 " +
             strOneWarning},
        {"\xFF\xFE" + Utf16Bytes(u"KDJ.K\r\n", false),
         strWarning + u8"小端，带 BOM" + strWhy +
             u8"\n1: KDJ.K | 名称 \"KDJ.K\" | 偏移 0 | 条件 无\n"
             u8"合计：1 行，0 " +
             strOneWarning},
    };
    const TempFolder folder;
    for (const auto& c : cases) {
        const RunResult result = RunCheck({folder.Write("observers.txt", c.bytes)}, {});
        // The encoding warning alone is enough for status 1, even where no line has a warning of
        // its own.
        EXPECT_EQ(result.nStatus, 1);
        EXPECT_EQ(result.out, kNoNamesChecked + c.out);
    }
}

} // namespace
} // namespace checker_test
