// The checker's command: its options, the files it reads and what it says about them as a
// whole, before the report of each line.
#include "CheckCommand.h"

#include "ArgumentText.h"
#include "EncodingName.h"
#include "FileRead.h"
#include "FormatCheck.h"
#include "ObserverCheck.h"
#include "TextOut.h"
#include "Utf16Text.h"
#include "Utf8Text.h"
#include "Utf8ToGbk.h"
#include "Warning.h"
#include "WarningTally.h"
#include "editor/EditorBound.h"
#include "editor/EditorTexts.h"
#include "page/ArgLineParser.h"
#include "page/FormatRuleFile.h"
#include "page/ObserverFile.h"
#include "page/PageTexts.h"
#include "page/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace checker {

namespace {

// What a page with an empty list shows, in the page's own words.
std::string EmptyPageText() {
    return u8"页面只显示“" + Cp936ToUtf8(kEmptyListText) + u8"”";
}

bool IsHelp(const char* pszArg) {
    return std::strcmp(pszArg, "--help") == 0 || std::strcmp(pszArg, "-h") == 0 ||
           std::strcmp(pszArg, "/?") == 0;
}

void PrintUsageLine(const std::string& strProgram, std::FILE* pOut) {
    WriteText(pOut, u8"用法：" + strProgram +
                        u8" 文件 [--names 名称文件] [--format 格式文件] [--warnings-only]\n");
}

void PrintHelp(const std::string& strProgram, bool bDefaultNames, std::FILE* pOut) {
    PrintUsageLine(strProgram, pOut);
    WriteText(
        pOut,
        std::string(u8"按插件的读法逐行解读观察行文件（GBK 编码），每行输出一行：行号、原文、"
                    u8"名称、偏移、条件、格式（有格式文件时）和警告。\n"
                    u8"  --names 名称文件  每行一个行情软件认得的名称；") +
            (bDefaultNames ? u8"不给时按开发宿主示例公式的名称检查\n" : u8"不给时不检查名称\n") +
            u8"  --format 格式文件 插件显示数值用的格式文件；不给时用观察行文件旁边的 " +
            kFormatFileName + u8"（有的话）\n" +
            u8"  --warnings-only   只输出有警告的行；最后一行的合计照常\n"
            u8"  --help、-h、/?    显示这个说明\n"
            u8"退出状态：0 没有警告，1 有警告，2 用法不对或文件读不了。\n");
}

struct SArguments {
    const char* pszFile = nullptr;
    const char* pszNames = nullptr;
    const char* pszFormat = nullptr;
    bool bWarningsOnly = false;
    bool bHelp = false;
};

// A path with spaces, typed without quotes, comes as several arguments.
std::string SeveralFiles(const std::string& strProgram, const std::vector<const char*>& files) {
    std::string strJoined;
    for (const char* pszFile : files)
        strJoined += (strJoined.empty() ? "" : " ") + ArgumentText(pszFile);
    return u8"只能检查一个文件，多了“" + ArgumentText(files[1]) +
           u8"”。路径里有空格时，要用英文双引号把整个路径括起来，如 " + strProgram + " \"" +
           strJoined + "\"";
}

// The problem with the arguments in words, empty when there is none.
std::string ParseArguments(const std::string& strProgram, const std::vector<const char*>& argv,
                           SArguments& args) {
    std::vector<const char*> files;
    args.bHelp = std::any_of(argv.begin(), argv.end(), IsHelp);
    if (args.bHelp)
        return "";
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string strArg = argv[i];
        if (strArg == "--names" || strArg == "--format") {
            const bool bNames = strArg == "--names";
            const char*& pszValue = bNames ? args.pszNames : args.pszFormat;
            const std::string strWhat = bNames ? u8"名称文件" : u8"格式文件";
            if (pszValue)
                return strArg + u8" 只能给一次";
            if (i + 1 >= argv.size())
                return strArg + u8" 后面缺少" + strWhat;
            pszValue = argv[++i];
            if (*pszValue == '\0')
                return strArg + u8" 的" + strWhat + u8"是空的";
        } else if (strArg == "--warnings-only") {
            args.bWarningsOnly = true;
        } else if (strArg.size() > 1 && strArg[0] == '-') {
            return u8"未知的选项“" + ArgumentText(argv[i]) + u8"”";
        } else if (strArg.empty()) {
            return u8"要检查的文件名是空的";
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() > 1)
        return SeveralFiles(strProgram, files);
    args.pszFile = files.empty() ? nullptr : files.front();
    return args.pszFile ? "" : u8"缺少要检查的文件";
}

// Why a file could not be read, on stderr, strWhat naming its kind; what the page makes of it
// for the observer file.
int CannotRead(EFileRead result, const char* pszPath, const std::string& strWhat, bool bObservers) {
    const std::string strPath = ArgumentText(pszPath);
    std::string strText;
    if (result == EFileRead::Missing) {
        strText = u8"找不到" + strWhat + u8"“" + strPath + u8"”";
        const std::string strFolder = FolderLookedIn(pszPath);
        if (!strFolder.empty())
            strText += u8"（在文件夹“" + ArgumentText(strFolder.c_str()) + u8"”里找的）";
    } else if (result == EFileRead::Folder)
        strText = u8"“" + strPath + u8"”是文件夹，不是" + strWhat;
    else
        strText = u8"无法读取" + strWhat + u8"“" + strPath +
                  u8"”：它可能被其他程序独占打开，或者没有读取权限";
    if (bObservers)
        strText += u8"。页面读不到观察行文件时列表是空的，" + EmptyPageText();
    WriteText(stderr, strText + "\n");
    return 2;
}

std::string LostText(int nLost) {
    return u8"其中有 " + std::to_string(nLost) + u8" 个字符 GBK 里没有";
}

// What an observer file that is not GBK reads as. A UTF-16 one reads as nothing at all, so
// its text is checked as the save the warning asks for will leave it (see Utf16Text.h);
// nLost of its characters that save cannot keep.
std::string EncodingWarning(const STextEncoding& found, int nLost) {
    const bool bUtf8 = found.encoding == EEncoding::Utf8;
    std::string strText =
        u8"文件看来是 " + EncodingName(found) + u8"，插件按 GBK（代码页 936）读，" +
        (bUtf8 ? u8"中文会读成乱码，名称对不上" : u8"每个字符都会读错，一行也对不上");
    if (bUtf8 && found.bByteOrderMark)
        strText += u8"，开头的 BOM 还会成为第一行名称的一部分";
    strText += u8"。" + SaveAsGbkText();
    if (!bUtf8) {
        strText += u8"。下面各行按另存为 GBK 之后的样子检查";
        if (nLost > 0)
            strText += u8"；" + LostText(nLost) + u8"，另存时会丢失，这里写作“?”";
    }
    return WarningText(bUtf8 ? "encoding-utf8" : "encoding-utf16", strText);
}

// The names file is the checker's own input, which the module never reads: in any of the
// encodings it is simply converted, and the report says so.
std::string NamesConvertedText(const STextEncoding& found, int nLost) {
    std::string strText = u8"说明：名称文件是 " + EncodingName(found) +
                          u8"，已转换成 GBK（观察行文件的编码）再和名称比较";
    if (nLost > 0)
        strText += u8"；" + LostText(nLost) + u8"，写作“?”，带这些字符的名称都对不上";
    return strText + "\n";
}

// The file's lines as the page reads them, and what is said about the file as a whole: the
// warnings, and for a names file how it was read.
struct SFileText {
    CStringList lines;
    std::vector<std::string> warnings;
    std::string strRead;
};

EFileRead ReadText(const char* pszPath, bool bNames, SFileText& text) {
    std::string bytes;
    const EFileRead result = ReadFileBytes(pszPath, bytes);
    if (result != EFileRead::Read)
        return result;
    const STextEncoding found = DetectEncoding(bytes);
    const bool bUtf8 = found.encoding == EEncoding::Utf8;
    // The page reads UTF-8 as GBK, so an observer file in it is checked as it stands.
    int nLost = 0;
    if (found.encoding != EEncoding::Gbk && (bNames || !bUtf8)) {
        const std::string_view encoded =
            std::string_view(bytes).substr(found.bByteOrderMark ? (bUtf8 ? 3 : 2) : 0);
        SGbkText gbk = bUtf8 ? Utf8ToGbk(encoded)
                             : Utf16ToGbk(encoded, found.encoding == EEncoding::Utf16BigEndian);
        bytes = std::move(gbk.bytes);
        nLost = gbk.nLost;
    }
    if (found.encoding != EEncoding::Gbk) {
        if (bNames)
            text.strRead = NamesConvertedText(found, nLost);
        else
            text.warnings.push_back(EncodingWarning(found, nLost));
    }
    SplitObserverText(bytes.data(), bytes.size(), text.lines);
    return result;
}

// The page shows every line of a longer list, but the editor will not open on it.
std::string TooManyLinesWarning(int nLines) {
    const std::string strMost = std::to_string(kMaxEditorLines);
    return WarningText("too-many-lines",
                       u8"文件有 " + std::to_string(nLines) +
                           u8" 行，页面照常显示，但编辑对话框最多打开 " + strMost +
                           u8" 行：点“编辑显示的指标”只会提示“" + Cp936ToUtf8(kTooManyLines) +
                           u8"”，不能编辑。要在对话框里编辑，先在记事本里把文件删到 " + strMost +
                           u8" 行以内（存成 GBK）");
}

// Empty lines are skipped and repeated names fall together in the set. The length is passed along,
// so a name is not cut at a zero byte.
std::set<std::string> NamesOf(const CStringList& lines) {
    std::set<std::string> names;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        const CString& strName = lines.GetNext(pos);
        if (!strName.IsEmpty())
            names.emplace(strName.GetString(), static_cast<size_t>(strName.GetLength()));
    }
    return names;
}

// Without a names file the formula writer is told which names the check knew, or that it
// checked none and how to have them checked.
void PrintNamesChecked(const std::vector<std::string>& names, std::FILE* pOut) {
    if (names.empty()) {
        WriteText(
            pOut,
            u8"说明：没有给 --names，名称没有检查。要检查名称，新建一个文本文件，把行情软件认得"
            u8"的指标线名称写进去，每行一个，和观察行里的写法一字不差，例如 MA.MA1（在“编辑"
            u8"显示的指标”对话框里点“增加”，从宿主的指标选择框选一个指标，加到列表里的就是它"
            u8"的名称），存成 GBK、UTF-8 或 UTF-16 都可以，再加上 --names 名称文件 运行\n");
        return;
    }
    std::string strList;
    for (const std::string& strName : names)
        strList += (strList.empty() ? "" : u8"、") + strName;
    WriteText(pOut, u8"说明：没有给 --names，名称按开发宿主示例公式的 " +
                        std::to_string(names.size()) + u8" 个名称检查：" + strList +
                        u8"。行情软件里的名称可能不同，可以用 --names 名称文件 给出\n");
}

// The names the list's lines ask for, as a format rule names them.
std::set<std::string, std::less<>> UsedNames(const CStringList& lines) {
    std::set<std::string, std::less<>> names;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        SArgLineItem item;
        CString strName = ParseArgLine(lines.GetNext(pos), item);
        strName.Trim();
        names.emplace(strName.GetString(), static_cast<size_t>(strName.GetLength()));
    }
    return names;
}

// The format file given, or else the one beside the observer file when there is one: false
// after a message when the one given cannot be read. bFound tells whether there is one.
bool CheckFormat(const SArguments& args, const CStringList& lines, SFormatCheck& format,
                 bool& bFound) {
    const std::string strPath =
        args.pszFormat ? args.pszFormat : FileBeside(args.pszFile, kFormatFileName);
    std::string bytes;
    const EFileRead result = ReadFileBytes(strPath.c_str(), bytes);
    bFound = result != EFileRead::Missing;
    if (args.pszFormat && result != EFileRead::Read) {
        CannotRead(result, args.pszFormat, u8"格式文件", false);
        return false;
    }
    const std::string strPathText = ArgumentText(strPath.c_str());
    if (result == EFileRead::Read)
        format = CheckFormatFile(strPathText, bytes, UsedNames(lines));
    else if (bFound)
        format.warnings.push_back(UnreadableFormatWarning(result, strPathText));
    return true;
}

// The label tells apart warnings on the two files, which can have the same code, such as
// empty-file.
void PrintFileWarnings(const char* pszLabel, const std::vector<std::string>& warnings,
                       std::FILE* pOut) {
    for (const std::string& strWarning : warnings)
        WriteText(pOut, pszLabel + strWarning + "\n");
}

} // namespace

int RunCheckCommand(const std::string& strProgram, const std::vector<const char*>& argv,
                    const std::vector<std::string>& defaultNames, std::FILE* pOut) {
    SArguments args;
    const std::string strProblem = ParseArguments(strProgram, argv, args);
    if (args.bHelp) {
        PrintHelp(strProgram, !defaultNames.empty(), pOut);
        return 0;
    }
    if (!strProblem.empty()) {
        WriteText(stderr, strProgram + ": " + strProblem + "\n");
        PrintUsageLine(strProgram, stderr);
        return 2;
    }

    SFileText names;
    if (args.pszNames) {
        const EFileRead result = ReadText(args.pszNames, true, names);
        if (result != EFileRead::Read)
            return CannotRead(result, args.pszNames, u8"名称文件", false);
    }
    SFileText file;
    const EFileRead result = ReadText(args.pszFile, false, file);
    if (result != EFileRead::Read)
        return CannotRead(result, args.pszFile, u8"文件", true);
    if (file.lines.IsEmpty())
        file.warnings.push_back(
            WarningText("empty-file", u8"文件里没有观察行，" + EmptyPageText()));
    if (file.lines.GetCount() > kMaxEditorLines)
        file.warnings.push_back(TooManyLinesWarning(file.lines.GetCount()));

    SFormatCheck format;
    bool bFormat = false;
    if (!CheckFormat(args, file.lines, format, bFormat))
        return 2;

    std::function<bool(const std::string&)> resolves;
    std::set<std::string> accepted(defaultNames.begin(), defaultNames.end());
    if (args.pszNames) {
        accepted = NamesOf(names.lines);
        if (accepted.empty())
            names.warnings.push_back(WarningText(
                "empty-file", u8"名称文件里没有名称，每个名称都会得到 name-unresolved 警告"));
    } else {
        PrintNamesChecked(defaultNames, pOut);
    }
    if (!accepted.empty() || args.pszNames)
        resolves = [&accepted](const std::string& strName) { return accepted.count(strName) != 0; };
    WriteText(pOut, names.strRead);
    WriteText(pOut, format.strNote);
    PrintFileWarnings(u8"文件：", file.warnings, pOut);
    PrintFileWarnings(u8"名称文件：", names.warnings, pOut);
    PrintFileWarnings(u8"格式文件：", format.warnings, pOut);

    CWarningTally tally;
    tally.AddFile(file.warnings);
    tally.AddFile(names.warnings);
    tally.AddFile(format.warnings);
    // Each line is reported as it is checked, so that no report of a long file is held.
    CBufferedText out(pOut);
    int nLine = 0;
    for (POSITION pos = file.lines.GetHeadPosition(); pos;) {
        SLineReport report = CheckObserverLine(file.lines.GetNext(pos), ++nLine, resolves);
        if (bFormat)
            report.format = FormatOfName(format.rules, report.strName);
        tally.AddLine(report.warnings);
        if (!args.bWarningsOnly || !report.warnings.empty())
            out.Write(ReportLineText(report));
    }
    out.Write(tally.Text());
    return tally.AnyWarning() ? 1 : 0;
}

} // namespace checker
