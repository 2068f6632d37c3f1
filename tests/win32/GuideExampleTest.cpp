// The user guide's examples, read from the guide itself: each example block is a page as the
// guide says it looks at the sample chart's bar 250, every row with the checker's keywords,
// and each output block is what the checker prints for the block before it. So the guide
// cannot say one thing while the page or the checker does another.
#include "PageSession.h"
#include "checker/ObserverCheck.h"
#include "devhost/FormulaIndex.h"
#include "devhost/SampleData.h"

#include <algorithm>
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

    const std::vector<devhost::SBar> m_bars = devhost::MakeSampleBars(300);
    const devhost::CFormulaIndex m_index{m_bars};
};

// Every block is an example the tests check, or commands to type: at the Windows command
// prompt (the packaged checker, which the package's own test runs as written) or in the
// development tree.
TEST_F(GuideExample, EveryBlockIsCheckedOrACommand) {
    const std::vector<SBlock> blocks = GuideBlocks();
    ASSERT_FALSE(blocks.empty()) << kGuidePath;
    int nPages = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const std::string& strKind = blocks[i].strKind;
        EXPECT_TRUE(strKind == "observer" || strKind == "check-output" || strKind == "bat" ||
                    strKind == "sh")
            << "line " << blocks[i].nFirstLine << ": " << strKind;
        if (strKind == "check-output") {
            EXPECT_TRUE(i > 0 && blocks[i - 1].strKind == "observer")
                << "line " << blocks[i].nFirstLine;
        }
        nPages += strKind == "observer" ? 1 : 0;
    }
    EXPECT_GT(nPages, 0);
}

// The page paints each block's header and rows as the block shows them, and the checker
// gives each row the keywords written beside it.
TEST_F(GuideExample, PagesShowAndTheCheckerWarnsAsWritten) {
    for (const SBlock& block : GuideBlocks()) {
        if (block.strKind != "observer")
            continue;
        SCOPED_TRACE("guide line " + std::to_string(block.nFirstLine));
        ASSERT_GE(block.lines.size(), 2u);
        std::vector<SRow> rows(block.lines.size() - 1);
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_TRUE(ParseRow(block.lines[i + 1], rows[i])) << block.lines[i + 1];

        std::string strFile;
        CStringList lines;
        Records expected = Background();
        expected.push_back(Text(kLeft + 10, kTop + 10, ToCp936(block.lines[0])));
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string strLine = ToCp936(rows[i].strLine);
            strFile += strLine + "\r\n";
            lines.AddTail(CString(strLine.data(), static_cast<int>(strLine.size())));
            expected.push_back(Text(kLeft + 10, RowY(i), strLine));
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

// Each output block is what "check" prints for the file of the block before it.
TEST_F(GuideExample, CheckerOutputIsAsWritten) {
    const std::vector<SBlock> blocks = GuideBlocks();
    const std::string strFile = m_home.Settings() + "guide.txt";
    const std::string strOut = m_home.Settings() + "guide-check.txt";
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i].strKind != "check-output")
            continue;
        SCOPED_TRACE("guide line " + std::to_string(blocks[i].nFirstLine));
        std::string strBytes;
        for (size_t k = 1; k < blocks[i - 1].lines.size(); ++k) {
            SRow row;
            ASSERT_TRUE(ParseRow(blocks[i - 1].lines[k], row));
            strBytes += ToCp936(row.strLine) + "\r\n";
        }
        m_home.Write(strFile, strBytes);
        std::string expected;
        for (const std::string& strLine : blocks[i].lines)
            expected += strLine + "\n";

        std::FILE* pOut = std::fopen(strOut.c_str(), "wb");
        ASSERT_NE(pOut, nullptr);
        std::string args[] = {"devhost", "check", strFile};
        char* argv[] = {&args[0][0], &args[1][0], &args[2][0]};
        const int nStatus = checker::RunCheckCommand(3, argv, m_index.LineNames(), pOut);
        std::fclose(pOut);
        EXPECT_EQ(ReadAll(strOut), expected);
        EXPECT_EQ(nStatus, expected.find(u8"警告[") == std::string::npos ? 0 : 1);
    }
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

} // namespace
