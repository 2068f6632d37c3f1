// A host that calls the page from inside the editor's modal loop, as a message it handles
// there would, and one whose home directory is relative: the list the user accepted is the
// one saved, into the file the page read.
#include "DialogDriver.h"
#include "EditorCommand.h"
#include "PageSession.h"
#include "TestChartWindow.h"
#include "tests/support/ObserverTextRule.h"

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<std::string> kList = {"MA.MA1", "KDJ.K", "RSI.RSI1"};

// A window of the test's thread whose one message makes a call into the page: sent from
// the script's thread while the editor runs, it is handled inside the editor's modal loop.
class CHostCallWindow {
public:
    explicit CHostCallWindow(std::function<void()> call) : m_call(std::move(call)) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TarvimoTestHostCall";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CHostCallWindow() { ::DestroyWindow(m_hWnd); }
    CHostCallWindow(const CHostCallWindow&) = delete;
    CHostCallWindow& operator=(const CHostCallWindow&) = delete;

    // From the script's thread; false when the call had not returned within the bound.
    bool Call() const { return devhost::SendWithin(m_hWnd, WM_APP, 0, 0); }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
        auto* pSelf = reinterpret_cast<CHostCallWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (nMessage == WM_APP && pSelf) {
            pSelf->m_call();
            return 0;
        }
        return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }

    std::function<void()> m_call;
    HWND m_hWnd = nullptr;
};

BOOL CALLBACK CountEditor(HWND hWnd, LPARAM lParam) {
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    wchar_t szCaption[64] = {};
    ::InternalGetWindowText(hWnd, szCaption, 64);
    if (dwProcess == ::GetCurrentProcessId() && ::IsWindowVisible(hWnd) &&
        std::wstring(szCaption) == kEditorCaption)
        ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

// This process's visible editors.
int OpenEditors() {
    int nOpen = 0;
    ::EnumWindows(&CountEditor, reinterpret_cast<LPARAM>(&nOpen));
    return nOpen;
}

class MisbehavingHost : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
    }

    void ChooseEditor(void* pPage, devhost::CHostCommandItem& item) {
        CallSlot<void>(Query(pPage, 3), slot::kExecuteCommandItem, &item);
    }

    CChartWindow m_chart;
};

// The editor is asked for again while it runs: the second command does nothing, and the
// first one's OK saves its own list.
TEST_F(MisbehavingHost, SecondEditorCommandWhileTheEditorRunsDoesNothing) {
    void* pPage = OpenPage(observer_rule::Bytes(kList));
    devhost::CHostCommandItem item(m_log, kEditObserversId);
    const CHostCallWindow host([&] { ChooseEditor(pPage, item); });
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        EXPECT_TRUE(host.Call()) << "the second command did not return: a second editor ran";
        EXPECT_EQ(OpenEditors(), 1);
        SelectLines(hDlg, {0, 1, 2});
        Click(hDlg, kDelete);
        Click(hDlg, kOk);
    });
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "");
}

// The host releases the page while the editor runs: the page ends when the editor ends,
// and what the user accepted there is saved.
TEST_F(MisbehavingHost, ReleaseWhileTheEditorRunsEndsThePageAfterIt) {
    struct SCase {
        int nButton;
        std::vector<std::string> saved;
    };
    for (const SCase& test : {SCase{kOk, {kList[1], kList[2]}}, SCase{kCancel, kList}}) {
        SCOPED_TRACE(test.nButton == kOk ? "OK" : "Cancel");
        void* pPage = OpenPage(observer_rule::Bytes(kList));
        const CHostCallWindow host([&] { ReleasePage(pPage); });
        RunEditor(pPage, m_log, [&](HWND hDlg) {
            EXPECT_TRUE(host.Call());
            EXPECT_EQ(ListBoxLines(hDlg), kList) << "the editor lost its list to the release";
            SelectLines(hDlg, {0});
            Click(hDlg, kDelete);
            Click(hDlg, test.nButton);
        });
        // Released already: the page saved as it ended.
        EXPECT_EQ(m_home.Read(m_home.ObserverFile()), observer_rule::Bytes(test.saved));
    }
}

// Sets the current folder for its life.
class CCurrentFolder {
public:
    explicit CCurrentFolder(const std::string& strFolder) {
        char szOld[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, szOld);
        m_strOld = szOld;
        Set(strFolder);
    }
    ~CCurrentFolder() { ::SetCurrentDirectoryA(m_strOld.c_str()); }
    CCurrentFolder(const CCurrentFolder&) = delete;
    CCurrentFolder& operator=(const CCurrentFolder&) = delete;

    static void Set(const std::string& strFolder) {
        EXPECT_TRUE(::SetCurrentDirectoryA(strFolder.c_str())) << strFolder;
    }

private:
    std::string m_strOld;
};

// A file dialog of the host's changes the current folder between the page's creation and
// its release: the page saves into the file it read, not into the other folder's list.
TEST_F(MisbehavingHost, RelativeHomeStaysTheFolderThePageWasCreatedIn) {
    for (const char* pszHome : {"", ".\\", "Settings\\.."}) {
        SCOPED_TRACE(std::string("home \"") + pszHome + "\"");
        const CTempHome other;
        const std::vector<std::string> otherLines = {"BOLL.UPPER"};
        other.Write(other.ObserverFile(), observer_rule::Bytes(otherLines));
        m_home.Write(m_home.ObserverFile(), observer_rule::Bytes(kList));
        m_host.strHomeDirectory = pszHome;
        const CCurrentFolder current(m_home.Directory());
        void* pPage = CreateReadyPage();
        CCurrentFolder::Set(other.Directory());
        DeleteFirstLine(pPage, m_log);
        ReleasePage(pPage);
        EXPECT_EQ(m_home.Read(m_home.ObserverFile()), observer_rule::Bytes({kList[1], kList[2]}));
        EXPECT_EQ(other.Read(other.ObserverFile()), observer_rule::Bytes(otherLines));
    }
}

} // namespace
