// The lines' formats from the format file beside the observer file, through the real DLL:
// each row's value in its line's format at its place, three decimals without the file, and
// the file read again after the editor's OK, and only then.
#include "EditorCommand.h"
#include "PageSession.h"
#include "TestChartWindow.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::string>;

const char kList[] = "MA.MA1\r\nMA.MA1[1]\r\nMA.MA1>=10\r\nVOL.V\r\nKDJ.K\r\nNAN.X\r\nOTHER\r\n";

class PageFormat : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
        m_services.lineIndex.lines = {{"MA.MA1", 3}, {"VOL.V", 5}, {"KDJ.K", 7}, {"NAN.X", 9}};
        // Exact in a float: 2783.25 at bar 120 is 333,990, at bar 119 331,206.75.
        m_services.bars.value = [](int nBar, int nLine) {
            switch (nLine) {
            case 3:
                return 2783.25f * static_cast<float>(nBar);
            case 5:
                return 12.25f;
            case 7:
                return -2.5f;
            default:
                return std::nanf("");
            }
        };
    }

    void WriteRules(const std::string& bytes) { m_home.Write(FormatFile(), bytes); }
    std::string FormatFile() const { return m_home.Settings() + "observers-format.txt"; }

    // The page's rows of kList with these value texts, each after its line.
    Records Rows(const std::vector<std::string>& values) const {
        const std::vector<std::string> lines = {"MA.MA1", "MA.MA1[1]", "MA.MA1>=10", "VOL.V",
                                                "KDJ.K",  "NAN.X",     "OTHER"};
        Records records = {Header()};
        for (size_t i = 0; i < lines.size(); ++i) {
            records.push_back(Text(kTextLeft, RowY(i), lines[i]));
            records.push_back(Text(ValueX(lines[i]), RowY(i), values[i]));
        }
        return BackgroundThen(records);
    }

    // OK in the editor without a change.
    void PressOk(void* pPage) {
        RunEditor(pPage, m_log, [](HWND hDlg) { Click(hDlg, kOk); });
    }

    CChartWindow m_chart;
};

const std::vector<std::string> kThreeDecimals = {
    "333990.000", "331206.750", "333990.000   OK", "12.250", "-2.500", "1.#QO", "指标不存在"};
// MA.MA1 in 万 for all three of its lines, the default of one decimal for VOL.V (12.25
// halfway, away from zero) and for NAN.X (no number: as "%.3f" prints it), KDJ.K none.
const std::vector<std::string> kRuled = {"33.40万", "33.12万", "33.40万   OK", "12.3",
                                         "-3",      "1.#QO",   "指标不存在"};

TEST_F(PageFormat, EachLineShowsItsValueInItsFormat) {
    WriteRules("MA.MA1=万\r\n*=1\r\nKDJ.K=0\r\nKDJ.K=6\r\nVOL.V=9\r\n");
    void* pPage = OpenPage(kList);
    EXPECT_EQ(EveryRecord(pPage), Rows(kRuled));
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(FormatFile()), "MA.MA1=万\r\n*=1\r\nKDJ.K=0\r\nKDJ.K=6\r\nVOL.V=9\r\n")
        << "only read";
}

// Whatever the file holds that the page cannot take, the paint is today's.
TEST_F(PageFormat, WithoutAFileItTakesEveryValueHasThreeDecimals) {
    struct Case {
        const char* pszName;
        std::string bytes; // empty for no file
        bool bFolder;
    };
    const std::vector<Case> cases = {
        {"no file", "", false},
        {"a folder", "", true},
        {"UTF-8", "MA.MA1=\xE4\xB8\x87\r\n*=1\r\n", false},
        {"a byte-order mark", "\xEF\xBB\xBF\r\n*=1\r\n", false},
        {"larger than 1 MB", "*=1\r\n" + std::string(1024 * 1024, ' '), false},
        {"no rules", "MA.MA1\r\n*=7\r\n", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        if (test.bFolder) {
            ASSERT_TRUE(m_home.MakeFolder(FormatFile()));
        } else if (!test.bytes.empty()) {
            WriteRules(test.bytes);
        }
        void* pPage = OpenPage(kList);
        EXPECT_EQ(EveryRecord(pPage), Rows(kThreeDecimals));
        ReleasePage(pPage);
        if (test.bFolder) {
            ASSERT_TRUE(::RemoveDirectoryA(FormatFile().c_str()));
        } else if (!test.bytes.empty()) {
            ASSERT_TRUE(::DeleteFileA(FormatFile().c_str()));
        }
    }
}

TEST_F(PageFormat, TheFileIsReadAgainAfterTheEditorsOkOnly) {
    WriteRules("MA.MA1=万\r\n*=1\r\nKDJ.K=0\r\n");
    void* pPage = OpenPage(kList);
    EXPECT_EQ(EveryRecord(pPage), Rows(kRuled));

    // A parse of its own, as after Reset, keeps the formats the page read.
    WriteRules("*=5\r\n");
    CallSlot<void>(pPage, slot::kReset);
    EXPECT_EQ(EveryRecord(pPage), Rows(kRuled));

    PressOk(pPage);
    EXPECT_EQ(EveryRecord(pPage), Rows({"333990.00000", "331206.75000", "333990.00000   OK",
                                        "12.25000", "-2.50000", "1.#QO", "指标不存在"}));

    ASSERT_TRUE(::DeleteFileA(FormatFile().c_str()));
    PressOk(pPage);
    EXPECT_EQ(EveryRecord(pPage), Rows(kThreeDecimals));
    ReleasePage(pPage);
}

} // namespace
