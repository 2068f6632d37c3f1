// The application object and the window wrappers of the class library, in a program that
// links it directly.
#include "classlib/ModuleState.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Owns a real window for the length of a scope. It is never shown, as neither style includes
// WS_VISIBLE. Declare a parent before its child: locals are destroyed in reverse order, so the
// child goes first and its handle is still valid when its own destructor runs.
struct CWindow {
    explicit CWindow(HWND hParent = nullptr)
        : hWnd(::CreateWindowExA(0, "STATIC", "", hParent ? WS_CHILD : WS_OVERLAPPEDWINDOW, 0, 0,
                                 50, 50, hParent, nullptr, nullptr, nullptr)) {}
    ~CWindow() { ::DestroyWindow(hWnd); }
    HWND hWnd;
};

// A wrapper that handles key messages before dispatch, as a dialog does.
struct CKeyEater : CWnd {
    BOOL PreTranslateMessage(MSG* pMsg) override {
        // Counted before the message is judged, so a test can tell a message that was offered and
        // declined from one that never arrived.
        ++nOffered;
        return pMsg->message == WM_KEYDOWN;
    }
    int nOffered = 0;
};

class WinApp : public testing::Test {
protected:
    // Built before the test body and destroyed after it, so a test's local CWinApp comes and goes
    // while this module state is current.
    AFX_MAINTAIN_STATE2 m_state{AfxGetStaticModuleState()};
};

TEST_F(WinApp, StartUpNamesTheApplicationAfterTheModuleFile) {
    CWinApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    const HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    ASSERT_TRUE(AfxInitDllModule(hInstance));
    EXPECT_EQ(app.m_hInstance, hInstance);
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentInstanceHandle, hInstance);
    EXPECT_EQ(AfxGetResourceHandle(), hInstance);
    // The expected text is tied to the name of the test executable, so renaming that program means
    // changing it here.
    EXPECT_STREQ(AfxGetAppName(), "classlib_win32_test");
}

TEST_F(WinApp, AGivenNameIsKept) {
    CWinApp app("Named");
    ASSERT_TRUE(AfxInitDllModule(::GetModuleHandleA(nullptr)));
    EXPECT_STREQ(AfxGetAppName(), "Named");
}

TEST_F(WinApp, FailedInitInstanceEndsTheInstanceAndFailsStartUp) {
    struct CFailingApp : CWinApp {
        BOOL InitInstance() override { return FALSE; }
        int ExitInstance() override { return ++nExits; }
        int nExits = 0;
    } app;
    EXPECT_FALSE(AfxInitDllModule(::GetModuleHandleA(nullptr)));
    EXPECT_EQ(app.nExits, 1);
}

TEST_F(WinApp, PreTranslateMessageOffersTheMessageToTheWindowAndItsAncestors) {
    CWinApp app;
    CWindow parent;
    CWindow child(parent.hWnd);
    CWindow foreign;
    CKeyEater eater;
    ASSERT_TRUE(eater.Attach(parent.hWnd));

    MSG key = {child.hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    // The child has no wrapper of its own, so the key reaches the eater only by way of the parent.
    EXPECT_TRUE(app.PreTranslateMessage(&key));
    MSG paint = {child.hWnd, WM_PAINT, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(app.PreTranslateMessage(&paint));
    // One offer for the key, which was handled, and one for the paint message, which was declined.
    EXPECT_EQ(eater.nOffered, 2);

    MSG other = {foreign.hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(app.PreTranslateMessage(&other));
    EXPECT_FALSE(app.PreTranslateMessage(nullptr));

    eater.Detach();
    EXPECT_FALSE(app.PreTranslateMessage(&key));
    // Still 2: neither the unrelated window's key nor the one sent after Detach reached the eater.
    EXPECT_EQ(eater.nOffered, 2);
}

TEST_F(WinApp, WrappersBelongToTheCurrentModuleState) {
    CWindow window;
    CKeyEater eater;
    ASSERT_TRUE(eater.Attach(window.hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(window.hWnd), &eater);
    {
        AFX_MODULE_STATE other;
        AFX_MAINTAIN_STATE2 state(&other);
        // The lookup uses the current state's map, and this new state has no wrapper for the
        // window.
        EXPECT_EQ(CWnd::FromHandlePermanent(window.hWnd), nullptr);
    }
    // The inner scope has put the first state back, and FromHandle prefers the attached wrapper to
    // a temporary one.
    EXPECT_EQ(CWnd::FromHandle(window.hWnd), &eater);
}

TEST_F(WinApp, IdleFreesTemporaryWrappersOnItsSecondPass) {
    CWinApp app;
    CWindow window;
    CWnd* pTemporary = CWnd::FromHandle(window.hWnd);
    ASSERT_NE(pTemporary, nullptr);
    EXPECT_EQ(pTemporary->m_hWnd, window.hWnd);
    EXPECT_EQ(CWnd::FromHandle(window.hWnd), pTemporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(window.hWnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    // TRUE asks for another idle pass; the temporaries outlive pass 0 and go in pass 1. After that
    // pTemporary dangles, so the last check uses the window's own handle.
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_TRUE(AfxGetModuleState()->m_mapWindows.HasTemporaries());
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_FALSE(AfxGetModuleState()->m_mapWindows.HasTemporaries());
    EXPECT_TRUE(::IsWindow(window.hWnd)) << "a temporary wrapper does not own its window";
}

} // namespace

namespace {

TEST(NarrowText, LiteralsAreCodePage936Bytes) {
    // Two characters of two bytes each, D6 B8 and B1 EA; this fails if the compiler encodes narrow
    // literals as, say, UTF-8.
    EXPECT_STREQ("指标", "\xD6\xB8\xB1\xEA");
    EXPECT_EQ(::GetACP(), 936u) << "the tests expect Wine's ANSI code page to be 936";
    EXPECT_TRUE(::IsDBCSLeadByte(0x81));
}

} // namespace
