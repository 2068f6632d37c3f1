// The user guide's examples, read from the guide itself: each example block is a page as the
// guide says it looks at the sample chart's bar 250, every row with the checker's keywords,
// and each output block is what the checker prints for the page block before it; a format block
// is the format file beside the list of the page block after it. So the guide cannot say one
// thing while the page or the checker does another.
#include "CheckerProcess.h"
#include "PageCommandIds.h"
#include "PageSession.h"
#include "TestChartWindow.h"
#include "classlib/Win32Handles.h"
#include "devhost/Clipboard.h"
#include "checker/ObserverCheck.h"
#include "devhost/FormulaIndex.h"
#include "devhost/SampleData.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::string>;
using Keywords = std::vector<std::string>;

const char kGuidePath[] = TARVIMO_GUIDE_PATH;
constexpr int kGuideBar = 250;

// A fenced block of the guide: its info word and its lines, in UTF-8.
struct SBlock {
    std::string strKind;
    int nFirstLine; // of the guide, from 1
    std::vector<std::string> lines;
};

std::vector<SBlock> GuideBlocks() {
    std::ifstream guide(kGuidePath, std::ios::binary);
    std::vector<SBlock> blocks;
    bool bInside = false;
    int nLine = 0;
    for (std::string strLine; std::getline(guide, strLine);) {
        ++nLine;
        if (strLine.rfind("```", 0) == 0) {
            if (!bInside)
                blocks.push_back({strLine.substr(3), nLine + 1, {}});
            bInside = !bInside;
        } else if (bInside) {
            blocks.back().lines.push_back(strLine);
        }
    }
    return blocks;
}

std::string Trimmed(const std::string& text) {
    const size_t nStart = text.find_first_not_of(' ');
    return nStart == std::string::npos
               ? ""
               : text.substr(nStart, text.find_last_not_of(' ') + 1 - nStart);
}

// The guide's UTF-8 as the code page 936 bytes that the page and the checker read.
std::string ToCp936(const std::string& utf8) {
    if (utf8.empty())
        return "";
    const int nLength = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), nLength, nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), nLength, &wide[0],
                          static_cast<int>(wide.size()));
    const int nWide = static_cast<int>(wide.size());
    std::string bytes(static_cast<size_t>(::WideCharToMultiByte(936, 0, wide.data(), nWide, nullptr,
                                                                0, nullptr, nullptr)),
                      '\0');
    BOOL bLost = FALSE;
    ::WideCharToMultiByte(936, 0, wide.data(), nWide, &bytes[0], static_cast<int>(bytes.size()),
                          nullptr, &bLost);
    EXPECT_FALSE(bLost) << utf8;
    return bytes;
}

// Code page 936 bytes that the page painted, as the UTF-8 that the guide is written in.
std::string FromCp936(const std::string& bytes) {
    const int nLength = static_cast<int>(bytes.size());
    std::wstring wide(
        static_cast<size_t>(::MultiByteToWideChar(936, 0, bytes.data(), nLength, nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(936, 0, bytes.data(), nLength, &wide[0], static_cast<int>(wide.size()));
    const int nWide = static_cast<int>(wide.size());
    std::string utf8(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nWide,
                                                               nullptr, 0, nullptr, nullptr)),
                     '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nWide, &utf8[0], static_cast<int>(utf8.size()),
                          nullptr, nullptr);
    return utf8;
}

// "line → value ｜ keywords": the observer line, the value text the page shows for it and
// the checker's keywords, "无" for none.
struct SRow {
    std::string strLine;
    std::string strValue;
    Keywords keywords; // sorted
};

bool ParseRow(const std::string& text, SRow& row) {
    const std::string arrow = u8"→";
    const std::string bar = u8"｜";
    const size_t nArrow = text.find(arrow);
    const size_t nBar = text.rfind(bar);
    if (nArrow == std::string::npos || nBar == std::string::npos || nBar < nArrow)
        return false;
    row.strLine = Trimmed(text.substr(0, nArrow));
    row.strValue = Trimmed(text.substr(nArrow + arrow.size(), nBar - nArrow - arrow.size()));
    std::istringstream words(text.substr(nBar + bar.size()));
    for (std::string strWord; words >> strWord;) {
        if (strWord != u8"无")
            row.keywords.push_back(strWord);
    }
    std::sort(row.keywords.begin(), row.keywords.end());
    return true;
}

Keywords KeywordsOf(const checker::SLineReport& report) {
    Keywords keywords;
    for (const std::string& strWarning : report.warnings) {
        const size_t nOpen = strWarning.find('[');
        keywords.push_back(strWarning.substr(nOpen + 1, strWarning.find(']') - nOpen - 1));
    }
    std::sort(keywords.begin(), keywords.end());
    return keywords;
}

// The format file of the page block at i, from the format block before it, as code page 936
// bytes; empty when there is none.
std::string FormatFileOf(const std::vector<SBlock>& blocks, size_t i) {
    std::string bytes;
    if (i > 0 && blocks[i - 1].strKind == "format") {
        for (const std::string& strLine : blocks[i - 1].lines)
            bytes += ToCp936(strLine) + "\r\n";
    }
    return bytes;
}

// The page block that a check-output or copy block at i speaks of: the nearest before it, with
// only other such blocks between them; blocks.size() when there is none.
size_t PageBlockOf(const std::vector<SBlock>& blocks, size_t i) {
    while (i > 0) {
        const std::string& strKind = blocks[--i].strKind;
        if (strKind == "observer")
            return i;
        if (strKind != "check-output" && strKind != "copy")
            break;
    }
    return blocks.size();
}

// The observer file of a page block: each row's line, in code page 936, ending in CR LF.
std::string ListFileOf(const SBlock& page) {
    std::string bytes;
    for (size_t k = 1; k < page.lines.size(); ++k) {
        SRow row;
        EXPECT_TRUE(ParseRow(page.lines[k], row)) << page.lines[k];
        bytes += ToCp936(row.strLine) + "\r\n";
    }
    return bytes;
}

// The page served by the development host's sample chart, as the demo serves it.
class GuideExample : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        for (int nLine = 0; nLine < m_index.LineCount(); ++nLine)
            m_services.lineIndex.lines[m_index.LineName(nLine)] = nLine;
        m_services.cursor.nBar = kGuideBar;
        m_services.bars.date = [this](int nBar) {
            return m_bars.at(static_cast<size_t>(nBar)).nDate;
        };
        m_services.bars.time = [this](int nBar) {
            return m_bars.at(static_cast<size_t>(nBar)).nTime;
        };
        m_services.bars.value = [this](int nBar, int nLine) { return m_index.Value(nBar, nLine); };
    }

    bool Resolves(const std::string& strName) const { return m_index.Find(strName) >= 0; }

    // The page block's format file in place beside the list, or none.
    void PutFormatFile(const std::string& bytes) {
        const std::string strPath = m_home.Settings() + "observers-format.txt";
        if (!bytes.empty())
            m_home.Write(strPath, bytes);
        else
            ::DeleteFileA(strPath.c_str());
    }

    const std::vector<devhost::SBar> m_bars = devhost::MakeSampleBars(300);
    const devhost::CFormulaIndex m_index{m_bars};
};

// Every block is an example the tests check, or commands to type at the Windows command
// prompt (the packaged checker, which the package's own test runs as written): the guide's
// readers have Windows, not the development tree.
TEST_F(GuideExample, EveryBlockIsCheckedOrACommand) {
    const std::vector<SBlock> blocks = GuideBlocks();
    ASSERT_FALSE(blocks.empty()) << kGuidePath;
    int nPages = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const std::string& strKind = blocks[i].strKind;
        EXPECT_TRUE(strKind == "observer" || strKind == "check-output" || strKind == "bat" ||
                    strKind == "copy" || strKind == "pinned" || strKind == "format")
            << "line " << blocks[i].nFirstLine << ": " << strKind;
        if (strKind == "format") {
            EXPECT_TRUE(i + 1 < blocks.size() && blocks[i + 1].strKind == "observer")
                << "line " << blocks[i].nFirstLine;
        }
        if (strKind == "check-output" || strKind == "copy") {
            EXPECT_LT(PageBlockOf(blocks, i), blocks.size()) << "line " << blocks[i].nFirstLine;
        }
        nPages += strKind == "observer" ? 1 : 0;
    }
    EXPECT_GT(nPages, 0);
}

// The page paints each block's header and rows as the block shows them, and the checker
// gives each row the keywords written beside it.
TEST_F(GuideExample, PagesShowAndTheCheckerWarnsAsWritten) {
    const std::vector<SBlock> blocks = GuideBlocks();
    for (size_t nBlock = 0; nBlock < blocks.size(); ++nBlock) {
        const SBlock& block = blocks[nBlock];
        if (block.strKind != "observer")
            continue;
        PutFormatFile(FormatFileOf(blocks, nBlock));
        SCOPED_TRACE("guide line " + std::to_string(block.nFirstLine));
        ASSERT_GE(block.lines.size(), 2u);
        std::vector<SRow> rows(block.lines.size() - 1);
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_TRUE(ParseRow(block.lines[i + 1], rows[i])) << block.lines[i + 1];

        std::string strFile;
        CStringList lines;
        Records expected = Background();
        expected.push_back(Text(kTextLeft, kHeaderY, ToCp936(block.lines[0])));
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string strLine = ToCp936(rows[i].strLine);
            strFile += strLine + "\r\n";
            lines.AddTail(CString(strLine.data(), static_cast<int>(strLine.size())));
            expected.push_back(Text(kTextLeft, RowY(i), strLine));
            expected.push_back(Text(ValueX(strLine), RowY(i), ToCp936(rows[i].strValue)));
        }
        void* pPage = OpenPage(strFile);
        EXPECT_TRUE(SameRecords(Paint(pPage), expected));
        ReleasePage(pPage);

        const std::vector<checker::SLineReport> reports = checker::CheckObserverLines(
            lines, [this](const std::string& strName) { return Resolves(strName); });
        ASSERT_EQ(reports.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(KeywordsOf(reports[i]), rows[i].keywords) << rows[i].strLine;
    }
}

std::string ReadAll(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Each output block is what "tarvimo-check.exe observers.txt" prints, typed in the folder of
// the file of its page block, with that block's format file beside it.
TEST_F(GuideExample, CheckerOutputIsAsWritten) {
    const std::vector<SBlock> blocks = GuideBlocks();
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i].strKind != "check-output")
            continue;
        SCOPED_TRACE("guide line " + std::to_string(blocks[i].nFirstLine));
        const size_t nPage = PageBlockOf(blocks, i);
        ASSERT_LT(nPage, blocks.size());
        m_home.Write(m_home.ObserverFile(), ListFileOf(blocks[nPage]));
        PutFormatFile(FormatFileOf(blocks, nPage));
        std::string expected;
        for (const std::string& strLine : blocks[i].lines)
            expected += strLine + "\r\n";
        const SCheckerRun run = RunChecker("observers.txt", m_home.Settings());
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.nStatus, expected.find(u8"警告[") == std::string::npos ? 0u : 1u);
    }
}

// A chosen command of the page's menu, on a chart window as the host gives it.
void ChooseCommand(void* pPage, devhost::CCallLog& log, int nCommand) {
    devhost::CHostCommandItem item(log, nCommand);
    CallSlot<void>(CallSlot<void*>(pPage, slot::kQueryInterface, 3), slot::kExecuteCommandItem,
                   &item);
}

// Each copy block is what the clipboard holds after 复制数值 on the list of its page block,
// with that block's format file, at bar 250.
TEST_F(GuideExample, CopiesAreAsWritten) {
    const std::vector<SBlock> blocks = GuideBlocks();
    const CChartWindow chart;
    m_services.window.hWnd = chart.hWnd;
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i].strKind != "copy")
            continue;
        SCOPED_TRACE("guide line " + std::to_string(blocks[i].nFirstLine));
        const size_t nPage = PageBlockOf(blocks, i);
        ASSERT_LT(nPage, blocks.size());
        const std::string strFile = ListFileOf(blocks[nPage]);
        std::string expected;
        for (const std::string& strLine : blocks[i].lines)
            expected += ToCp936(strLine) + "\r\n";
        PutFormatFile(FormatFileOf(blocks, nPage));
        void* pPage = OpenPage(strFile);
        ChooseCommand(pPage, m_log, kCopyValuesId);
        ReleasePage(pPage);
        ASSERT_TRUE(devhost::OpenClipboardWithin(nullptr)) << devhost::ClipboardHolder();
        std::string copied;
        if (HANDLE hText = ::GetClipboardData(CF_TEXT)) {
            const CGlobalLock lock(hText);
            copied = lock.Data() ? static_cast<const char*>(lock.Data()) : "";
        }
        ::CloseClipboard();
        EXPECT_EQ(copied, expected);
    }
}

// Each pinned block is the page at bar 250 with the bar of the header's second stamp
// pinned: "line → value 差 difference", the difference one gap after the value's text.
TEST_F(GuideExample, PinnedPagesShowAsWritten) {
    const CChartWindow chart;
    m_services.window.hWnd = chart.hWnd;
    const std::string kPinned = u8"  对比 ";
    const std::string kDifference = u8"差 ";
    int nPages = 0;
    for (const SBlock& block : GuideBlocks()) {
        if (block.strKind != "pinned")
            continue;
        ++nPages;
        SCOPED_TRACE("guide line " + std::to_string(block.nFirstLine));
        const size_t nAt = block.lines[0].find(kPinned);
        ASSERT_NE(nAt, std::string::npos) << block.lines[0];
        const std::string strStamp = block.lines[0].substr(nAt + kPinned.size());
        int nPinnedBar = -1;
        for (size_t nBar = 0; nBar < m_bars.size(); ++nBar) {
            char szStamp[32];
            std::snprintf(szStamp, sizeof szStamp, "%08u %08u", m_bars[nBar].nDate,
                          m_bars[nBar].nTime);
            if (strStamp == szStamp)
                nPinnedBar = static_cast<int>(nBar);
        }
        ASSERT_GE(nPinnedBar, 0) << "no sample bar has the stamp " << strStamp;
        std::string strFile;
        Records expected = Background();
        expected.push_back(Text(kLeft + 10, kTop + 10, ToCp936(block.lines[0])));
        for (size_t i = 1; i < block.lines.size(); ++i) {
            const std::string& text = block.lines[i];
            const std::string arrow = u8"→";
            const size_t nArrow = text.find(arrow);
            ASSERT_NE(nArrow, std::string::npos) << text;
            const size_t nMark = text.find(kDifference, nArrow);
            const std::string strLine = ToCp936(Trimmed(text.substr(0, nArrow)));
            const std::string strValue = ToCp936(Trimmed(text.substr(
                nArrow + arrow.size(),
                (nMark == std::string::npos ? text.size() : nMark) - nArrow - arrow.size())));
            strFile += strLine + "\r\n";
            expected.push_back(Text(kLeft + 10, RowY(i - 1), strLine));
            expected.push_back(Text(ValueX(strLine), RowY(i - 1), strValue));
            if (nMark != std::string::npos)
                expected.push_back(
                    Text(ValueX(strLine) + devhost::TextWidth(strValue) + page_layout::kValueGap,
                         RowY(i - 1), text.substr(nMark + kDifference.size())));
        }
        void* pPage = OpenPage(strFile);
        m_services.cursor.nBar = nPinnedBar;
        ChooseCommand(pPage, m_log, kPinBarId);
        m_services.cursor.nBar = kGuideBar;
        EXPECT_TRUE(SameRecords(EveryRecord(pPage), expected));
        ReleasePage(pPage);
    }
    EXPECT_GT(nPages, 0);
}

// What the guide says an empty list shows: one text, the message it quotes, and no date row.
TEST_F(GuideExample, EmptyListShowsTheQuotedMessageAlone) {
    void* pPage = OpenPage("");
    const Records records = Paint(pPage);
    ReleasePage(pPage);
    std::vector<std::string> texts;
    for (const std::string& strRecord : records) {
        if (strRecord.rfind("text ", 0) == 0)
            texts.push_back(strRecord.substr(strRecord.find(' ', 5) + 1));
    }
    ASSERT_EQ(texts.size(), 1u);
    const std::string strSaid =
        u8"列表里一行都没有时，页面只显示一句“" + FromCp936(texts[0]) + u8"”，没有日期行。";
    EXPECT_NE(ReadAll(kGuidePath).find(strSaid), std::string::npos) << strSaid;
}

// The texts of a paint's records from the given left edge down, in the order drawn.
struct SPainted {
    int y;
    std::string strText;
};

std::vector<SPainted> TextsAt(const Records& records, int x) {
    std::vector<SPainted> texts;
    for (const std::string& strRecord : records) {
        int nX = 0;
        int nY = 0;
        int nLength = 0;
        if (std::sscanf(strRecord.c_str(), "text %d,%d %n", &nX, &nY, &nLength) == 2 && nX == x)
            texts.push_back({nY, strRecord.substr(static_cast<size_t>(nLength))});
    }
    return texts;
}

// What the guide says the page prints for values the sample data has none of.
TEST_F(GuideExample, ValueTextsAreAsTheGuideSays) {
    const float values[] = {357.5625f,
                            -357.5625f,
                            2.0005f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    std::string strFile;
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
        const std::string strName = "V" + std::to_string(i);
        m_services.lineIndex.lines[strName] = i;
        strFile += strName + "\r\n";
    }
    m_services.bars.value = [&values](int, int nLine) { return values[nLine]; };
    void* pPage = OpenPage(strFile);
    const std::vector<SPainted> texts = TextsAt(Paint(pPage), ValueX("V0"));
    ReleasePage(pPage);
    ASSERT_EQ(texts.size(), std::size(values));
    std::vector<std::string> shown;
    for (const SPainted& text : texts)
        shown.push_back("`" + FromCp936(text.strText) + "`");
    const std::string strGuide = ReadAll(kGuidePath);
    for (const std::string& strSaid :
         {u8"357.5625 显示 " + shown[0] + u8"，-357.5625 显示 " + shown[1],
          u8"2.0005 实际是 2.00049996…，显示 " + shown[2],
          u8"无穷大显示 " + shown[3] + u8"，负无穷大显示 " + shown[4] + u8"；无效值（NaN）显示 " +
              shown[5]})
        EXPECT_NE(strGuide.find(strSaid), std::string::npos) << strSaid;
}

// What the guide says of a long list on the development host's default page (440x270):
// the rows whose whole pitch lies on the page, and every row painted all the same.
TEST_F(GuideExample, RowsOnTheDefaultPageAreAsTheGuideSays) {
    constexpr int kWidth = 440;
    constexpr int kHeight = 270;
    constexpr size_t kRows = 30;
    std::string strFile;
    for (size_t i = 0; i < kRows; ++i)
        strFile += "MA.MA1\r\n";
    void* pPage = OpenPage(strFile);
    CallSlot<void>(pPage, slot::kSetRect, 0, 0, kWidth, kHeight);
    std::vector<SPainted> texts = TextsAt(EveryRecord(pPage), 10);
    ReleasePage(pPage);
    ASSERT_EQ(texts.size(), kRows + 1); // the date row first
    texts.erase(texts.begin());
    const int nPitch = texts[1].y - texts[0].y;
    const auto nFit = std::count_if(texts.begin(), texts.end(), [&](const SPainted& text) {
        return text.y + nPitch <= kHeight;
    });
    const std::string strSaid = u8"按开发宿主默认的 440×270 像素，日期行下面放得下 " +
                                std::to_string(nFit) +
                                u8" 行；行再多，插件照样一行一行往下画，画到页面外面的 K 线图上";
    EXPECT_NE(ReadAll(kGuidePath).find(strSaid), std::string::npos) << strSaid;
}

} // namespace
