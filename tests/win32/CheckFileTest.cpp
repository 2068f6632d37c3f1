// The checker under Windows on files the page cannot read: it says why, and the page shows
// the empty list that the checker's message speaks of; and on Chinese file names and
// options, which it quotes as typed.
#include "PageSession.h"
#include "checker/CheckCommand.h"
#include "classlib/Win32Handles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct SRun {
    int nStatus;
    std::string err;
};

SRun RunCheck(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    testing::internal::CaptureStderr();
    const int nStatus = checker::RunCheckCommand("devhost check", argv, {"MA.MA1"}, stdout);
    return {nStatus, testing::internal::GetCapturedStderr()};
}

const std::string kEmptyPage = u8"。页面读不到观察行文件时列表是空的，页面只显示"
                               u8"“这个插件是我tvr用来显示指标数值调试定式的”\n";

using CheckFile = PageSession;

TEST_F(CheckFile, HeldWithoutReadSharingIsReportedAndThePageShowsAnEmptyList) {
    const std::string strFile = m_home.ObserverFile();
    m_home.Write(strFile, "MA.MA1\r\n");
    CKernelHandle held(::CreateFileA(strFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held.IsValid());
    const SRun run = RunCheck({strFile});
    EXPECT_EQ(run.nStatus, 2);
    EXPECT_EQ(run.err, u8"无法读取文件“" + strFile +
                           u8"”：它可能被其他程序独占打开，或者没有读取权限" + kEmptyPage);
    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({}));
    ReleasePage(pPage);
}

TEST_F(CheckFile, MissingFileAndFolderAreNamed) {
    const std::string strMissing = m_home.Settings() + "none.txt";
    const std::string strFolder = m_home.Directory() + "Settings";
    EXPECT_EQ(RunCheck({strMissing}).err, u8"找不到文件“" + strMissing + u8"”" + kEmptyPage);
    EXPECT_EQ(RunCheck({strFolder}).err, u8"“" + strFolder + u8"”是文件夹，不是文件" + kEmptyPage);
    EXPECT_EQ(RunCheck({m_home.ObserverFile(), "--names", strFolder}).err,
              u8"“" + strFolder + u8"”是文件夹，不是名称文件\n");
}

// The command line comes in code page 936; the messages quote its words in UTF-8.
TEST_F(CheckFile, ChineseArgumentsAreQuotedAsWritten) {
    const std::string strSettings = m_home.Settings();
    const std::string kObservers = "\xB9\xDB\xB2\xEC.txt"; // 观察.txt
    const std::string kNames = "\xC3\xFB\xB3\xC6";         // 名称
    EXPECT_EQ(RunCheck({strSettings + kObservers}).err,
              u8"找不到文件“" + strSettings + u8"观察.txt”" + kEmptyPage);
    const std::string strUsage =
        u8"用法：devhost check 文件 [--names 名称文件] [--format 格式文件] [--warnings-only]\n";
    EXPECT_EQ(RunCheck({m_home.ObserverFile(), "--" + kNames}).err,
              u8"devhost check: 未知的选项“--名称”\n" + strUsage);
    EXPECT_EQ(RunCheck({m_home.ObserverFile(), kObservers}).err,
              u8"devhost check: 只能检查一个文件，多了“观察.txt”。路径里有空格时，要用英文双引号把"
              u8"整个路径括起来，如 devhost check \"" +
                  m_home.ObserverFile() + u8" 观察.txt\"\n" + strUsage);
}

// The format file beside a list whose name's last Chinese character ends in a backslash byte
// (乗 is 81 5C) is the one in the list's own folder.
TEST_F(CheckFile, FindsTheFormatFileBesideAListWithABackslashByteInItsName) {
    const std::string strList = m_home.Settings() + "\x81\x5C.txt";
    m_home.Write(strList, "MA.MA1\r\n");
    const std::string strFormat = m_home.Settings() + "observers-format.txt";
    m_home.Write(strFormat, "*=1\r\n");
    std::FILE* pOut = std::tmpfile();
    ASSERT_NE(pOut, nullptr);
    EXPECT_EQ(checker::RunCheckCommand("devhost check", {strList.c_str()}, {"MA.MA1"}, pOut), 0);
    std::rewind(pOut);
    std::string out;
    for (int ch; (ch = std::fgetc(pOut)) != EOF;)
        out += static_cast<char>(ch);
    std::fclose(pOut);
    EXPECT_NE(out.find(u8"说明：格式文件“" + strFormat + u8"”里有 1 条规则"), std::string::npos)
        << out;
    EXPECT_NE(out.find(u8"1: MA.MA1 | 名称 \"MA.MA1\" | 偏移 0 | 条件 无 | 格式 1 位小数\n"),
              std::string::npos)
        << out;
}

} // namespace
