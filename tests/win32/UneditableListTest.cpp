// Lists the editor must not open on: one the page could not read, because another program
// (a backup or sync tool) held the observer file or a whole copy of it shut while the chart
// opened, and one saved as UTF-16, which an edit would spoil. The page never writes over
// them; the editor says why in its place, and opens on the list once it can be read.
#include "DialogDriver.h"
#include "EditorCommand.h"
#include "PageSession.h"
#include "TestChartWindow.h"
#include "tests/support/ObserverTextRule.h"
#include "tests/support/WholeCopyName.h"

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kList = {"MA.MA1", "KDJ.K", "RSI.RSI1"};

const std::string kInUtf16 =
    "指标列表文件 Settings\\observers.txt 是按 UTF-16（Unicode）保存的，插件只认 GBK（ANSI），"
    "在这里编辑会把它改坏。请用记事本打开它，“另存为”时把编码选成“ANSI”，保存后关闭图表再打开。";

const std::string kUnreadable =
    "读不到指标列表文件 Settings\\observers.txt，可能别的程序正占用着它，也可能它不是文件。"
    "为免编辑后覆盖其中的指标，现在不能编辑；请关闭占用它的程序后再试。";

// A file opened by "another program" that shares nothing with others, until released.
class CFileHeldShut {
public:
    explicit CFileHeldShut(const std::string& strPath)
        : m_h(::CreateFileA(strPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
        EXPECT_NE(m_h, INVALID_HANDLE_VALUE) << strPath;
    }
    ~CFileHeldShut() { Release(); }
    CFileHeldShut(const CFileHeldShut&) = delete;
    CFileHeldShut& operator=(const CFileHeldShut&) = delete;

    void Release() {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_h;
};

class UneditableList : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
        m_home.Write(m_home.ObserverFile(), observer_rule::Bytes(kList));
    }

    // Which file is held: the list itself, or a whole copy of the same bytes beside it,
    // which the load must read to tell whether to take it.
    std::string HeldFile(bool bCopy) const {
        if (!bCopy)
            return m_home.ObserverFile();
        const std::string bytes = observer_rule::Bytes(kList);
        const std::string copy = m_home.Settings() + "observers.txt" +
                                 whole_copy::Tail(1, bytes, m_home.Identity(m_home.ObserverFile()));
        m_home.Write(copy, bytes);
        return copy;
    }

    // What the editor command shows in the editor's place.
    SMessageBox ChooseEditor(void* pPage) {
        SMessageBox box = {};
        RunEditor(
            pPage, m_log, [&](HWND hBox) { box = ReadAndCloseMessageBox(hBox); }, L"提示");
        EXPECT_EQ(box.strCaption, "提示");
        EXPECT_EQ(box.nIconStyle, static_cast<UINT>(MB_ICONINFORMATION));
        return box;
    }

    CChartWindow m_chart;
};

// Still held when the editor is asked for: the editor's own message in its place, and the
// release writes nothing, whatever the page showed.
TEST_F(UneditableList, StillHeldTheEditorSaysSoAndNothingIsWritten) {
    for (const bool bCopy : {false, true}) {
        SCOPED_TRACE(bCopy ? "a whole copy held" : "the file held");
        CFileHeldShut held(HeldFile(bCopy));
        const std::set<std::string> names = m_home.Names(m_home.Settings());
        void* pPage = CreateReadyPage();
        EXPECT_EQ(ChooseEditor(pPage).strText, kUnreadable);
        ReleasePage(pPage);
        held.Release();
        EXPECT_EQ(m_home.Read(m_home.ObserverFile()), observer_rule::Bytes(kList));
        EXPECT_EQ(m_home.Names(m_home.Settings()), names);
    }
}

// Held when the page was made, let go before the editor is asked for: the editor reads the
// list then and opens on it, and its OK saves the edit of that list.
TEST_F(UneditableList, ReadWhenTheEditorOpensOnceLetGo) {
    for (const bool bCopy : {false, true}) {
        SCOPED_TRACE(bCopy ? "a whole copy held" : "the file held");
        m_home.Write(m_home.ObserverFile(), observer_rule::Bytes(kList));
        CFileHeldShut held(HeldFile(bCopy));
        void* pPage = CreateReadyPage();
        held.Release();
        m_services.manager.picks = {"MA.MA2"};
        RunEditor(pPage, m_log, [&](HWND hDlg) {
            EXPECT_EQ(ListBoxLines(hDlg), kList);
            Click(hDlg, kAdd);
            Click(hDlg, kOk);
        });
        // The page shows the list it read.
        const std::vector<std::string> records = Paint(pPage);
        EXPECT_NE(std::find(records.begin(), records.end(), Text(kTextLeft, RowY(3), "MA.MA2")),
                  records.end());
        ReleasePage(pPage);
        std::vector<std::string> saved = kList;
        saved.push_back("MA.MA2");
        EXPECT_EQ(m_home.Read(m_home.ObserverFile()), observer_rule::Bytes(saved));
    }
}

// UTF-16 text, each character's two bytes in the order given.
std::string Utf16(const std::string& ascii, bool bBigEndian) {
    std::string bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char ch : ascii)
        bytes += bBigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
    return bytes;
}

// The editor does not open, and the file keeps its bytes.
TEST_F(UneditableList, ListSavedAsUtf16IsNotEdited) {
    for (const bool bBigEndian : {false, true}) {
        SCOPED_TRACE(bBigEndian ? "big-endian" : "little-endian");
        const std::string bytes = Utf16("MA.MA1\r\nKDJ.K\r\n", bBigEndian);
        void* pPage = OpenPage(bytes);
        EXPECT_EQ(ChooseEditor(pPage).strText, kInUtf16);
        ReleasePage(pPage);
        EXPECT_EQ(m_home.Read(m_home.ObserverFile()), bytes);
        EXPECT_EQ(m_home.Names(m_home.Settings()), std::set<std::string>{"observers.txt"});
    }
}

} // namespace
