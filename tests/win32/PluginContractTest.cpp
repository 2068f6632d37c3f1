// The plug-in handshake as the host performs it: through the export and the raw tables,
// operations called by position.
#include "LoadedModule.h"
#include "devhost/Slots.h"
#include "devhost/CallSlot.h"
#include "devhost/HostObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

// Each test gets a freshly built fixture, so m_log starts empty and no plug-in exists until the
// test asks for one. There is no TearDown: a test releases the objects it creates.
class PluginContract : public testing::Test {
protected:
    void* NewPlugin(int nKind, int nId) { return m_pfnGetObject(nKind, nId); }
    static void* Query(void* pInterface, int nId) {
        return CallSlot<void*>(pInterface, slot::kQueryInterface, nId);
    }
    // The release operation is a position in the table of interface 1, so the pointer is first
    // exchanged for that interface. This lets a caller pass a pointer obtained as id 85 or 91 too.
    static void Release(void* pPlugin) { CallSlot<void>(Query(pPlugin, 1), slot::kPluginRelease); }

    CLoadedModule m_module{"Tarvimo.dll"};
    // Initialised from m_module, so it has to stay declared after it; the log, site, services and
    // host below depend on one another in the same way.
    GetPluginObjectFn m_pfnGetObject = m_module.Export<GetPluginObjectFn>("DllGetPluginObject2017");

    devhost::CCallLog m_log;
    devhost::CCornerPageSite m_site{m_log};
    devhost::CHostServices m_services{m_log, m_site};
    devhost::CPluginHost m_host{m_log, m_services, "C:\\TarvimoHome\\"};
};

TEST_F(PluginContract, ExportAnswersEachSupportedIdWithThatInterface) {
    struct Case {
        // Only kind 1 yields objects here; kinds 0 and 2 give null even for id 1, which kind 1
        // supports.
        int nKind;
        int nId;
        int nSameAs; // id whose QueryInterface answer the result must be; 0 for null
    };
    for (const Case& c :
         {Case{1, 0, 1}, Case{1, 1, 1}, Case{1, 85, 85}, Case{1, 91, 91}, Case{1, 2, 0},
          Case{1, 151, 0}, Case{1, -1, 0}, Case{2, 1, 0}, Case{0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << ", id " << c.nId);
        void* p = NewPlugin(c.nKind, c.nId);
        if (c.nSameAs == 0) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        // The export must hand out the very pointer QueryInterface gives: id 0 is answered with
        // interface 1, while 85 and 91 come back as their own interfaces.
        EXPECT_EQ(p, Query(p, c.nSameAs));
        Release(p);
    }
}

TEST_F(PluginContract, EveryInterfaceGivesTheSameAnswers) {
    void* pPlugin = NewPlugin(1, 1);
    void* pRegular = Query(pPlugin, 91);
    void* pLogin = Query(pPlugin, 85);
    ASSERT_NE(pRegular, nullptr);
    ASSERT_NE(pLogin, nullptr);
    // The three interfaces have separate addresses, so calling a slot through the wrong pointer
    // would reach another table's operation.
    EXPECT_NE(pRegular, pPlugin);
    EXPECT_NE(pLogin, pPlugin);
    EXPECT_NE(pLogin, pRegular);

    struct Answer {
        int nId;
        void* pExpected;
    };
    const Answer answers[] = {{0, pPlugin},    {1, pPlugin}, {85, pLogin},  {91, pRegular},
                              {2, nullptr},    {3, nullptr}, {84, nullptr}, {151, nullptr},
                              {2018, nullptr}, {-1, nullptr}};
    // Ten ids through three pointers: whichever interface is asked, id 1 must lead back to pPlugin
    // and an unsupported id must give null.
    for (void* pThrough : {pPlugin, pRegular, pLogin})
        for (const Answer& a : answers)
            EXPECT_EQ(Query(pThrough, a.nId), a.pExpected)
                << "id " << a.nId << " through " << pThrough;

    // Each pointer is the interface it claims to be: its own operations at their positions.
    EXPECT_EQ(CallSlot<int>(pLogin, slot::kWantsLoginNotify), 1);
    EXPECT_NE(CallSlot<BOOL>(pRegular, slot::kOnIdle, 0L), FALSE);
    EXPECT_NE(CallSlot<const char* const*>(pPlugin, slot::kGetDependencies), nullptr);
    Release(pPlugin);
}

// The same address from repeated calls and from two objects shows that the list belongs to no
// single object, so a caller has nothing to free. The null entry is what tells a reader where to
// stop.
TEST_F(PluginContract, DependencyListIsStaticAndEndsInNull) {
    void* pFirst = NewPlugin(1, 1);
    void* pSecond = NewPlugin(1, 0);
    const auto* pList = CallSlot<const char* const*>(pFirst, slot::kGetDependencies);
    EXPECT_EQ(CallSlot<const char* const*>(pFirst, slot::kGetDependencies), pList);
    EXPECT_EQ(CallSlot<const char* const*>(pSecond, slot::kGetDependencies), pList);
    ASSERT_NE(pList, nullptr);
    EXPECT_STREQ(pList[0], "Pelmora.dll");
    EXPECT_STREQ(pList[1], "PelmoraUI.dll");
    EXPECT_EQ(pList[2], nullptr);
    Release(pFirst);
    Release(pSecond);
}

TEST_F(PluginContract, DescriptorHoldsTheNotificationAndACallbackReturningZero) {
    void* pFirst = NewPlugin(1, 1);
    void* pSecond = NewPlugin(1, 1);
    const void* pDescriptor = CallSlot<const void*>(pFirst, slot::kGetDescriptor);
    EXPECT_EQ(CallSlot<const void*>(pFirst, slot::kGetDescriptor), pDescriptor);
    EXPECT_EQ(CallSlot<const void*>(pSecond, slot::kGetDescriptor), pDescriptor);
    ASSERT_NE(pDescriptor, nullptr);

    // The descriptor is read as three 32-bit words: the notification code 26000, a zero, and the
    // address of the callback.
    UINT32 words[3];
    std::memcpy(words, pDescriptor, sizeof words);
    EXPECT_EQ(words[0], 26000u);
    EXPECT_EQ(words[1], 0u);

    // The callback is code of the module itself.
    const auto* pBase = reinterpret_cast<const BYTE*>(m_module.Handle());
    const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(pBase + pDos->e_lfanew);
    // A pointer converts to UINT32 this way only in a 32-bit build. The callback address must then
    // lie from the load address up to, but not including, that address plus SizeOfImage.
    const UINT32 nBase = reinterpret_cast<UINT32>(pBase);
    EXPECT_GE(words[2], nBase);
    EXPECT_LT(words[2], nBase + pNt->OptionalHeader.SizeOfImage);
    auto* pfnCallback = reinterpret_cast<int(__stdcall*)()>(words[2]);
    EXPECT_EQ(pfnCallback(), 0);
    Release(pFirst);
    Release(pSecond);
}

// Comparing the whole log with a one-entry list catches a second query as well as any other
// recorded host call.
TEST_F(PluginContract, InitializeAsksTheHostForItsServicesOnce) {
    void* pPlugin = NewPlugin(1, 1);
    EXPECT_EQ(CallSlot<int>(pPlugin, slot::kInitialize, &m_host), 1);
    EXPECT_EQ(m_log.Entries(), Entries{"IPluginHost::QueryService(100)"});

    // A further Initialize, through another object, asks again.
    void* pOther = NewPlugin(1, 1);
    // Drops the first object's entry, so the list below can come only from pOther.
    m_log.Clear();
    EXPECT_EQ(CallSlot<int>(pOther, slot::kInitialize, &m_host), 1);
    EXPECT_EQ(m_log.Entries(), Entries{"IPluginHost::QueryService(100)"});
    Release(pOther);
    Release(pPlugin);
}

TEST_F(PluginContract, OtherNotificationsCallNothingOfTheHost) {
    void* pPlugin = NewPlugin(1, 1);
    CallSlot<int>(pPlugin, slot::kInitialize, &m_host);
    // Initialize has logged its service query; clearing it leaves only what the notifications
    // cause.
    m_log.Clear();
    // The codes include both neighbours of 26000 and its negative, so a range check or a lost sign
    // would show.
    for (int nCode : {0, 1, 25999, 26001, -26000})
        CallSlot<void>(pPlugin, slot::kOnNotify, nCode);
    EXPECT_EQ(m_log.Entries(), Entries{});
    EXPECT_TRUE(m_site.providers.empty());
    Release(pPlugin);
}

// Initialize is not called here, so the login operations must work without a host, and the log
// needs no clearing before it is compared with an empty list.
TEST_F(PluginContract, LoginNotificationIsWantedAndChangesNothing) {
    void* pPlugin = NewPlugin(1, 1);
    void* pLogin = Query(pPlugin, 85);
    EXPECT_EQ(CallSlot<int>(pLogin, slot::kWantsLoginNotify), 1);
    CallSlot<void>(pLogin, slot::kOnLoginNotify);
    CallSlot<void>(pLogin, slot::kOnLoginNotify);
    EXPECT_EQ(m_log.Entries(), Entries{});
    EXPECT_EQ(Query(pLogin, 1), pPlugin);
    Release(pPlugin);
}

TEST_F(PluginContract, RegularDllLeavesForeignMessagesAndIdlesInTwoPasses) {
    // Asking for id 91 gives the interface whose table holds the message and idle operations, so
    // they are called on this pointer directly. Release still finds interface 1 through it.
    void* pPlugin = NewPlugin(1, 91);
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    MSG msg = {hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_EQ(CallSlot<BOOL>(pPlugin, slot::kPreTranslateMessage, &msg), FALSE);
    // The cast gives the null argument the type MSG*, the same as in the call above.
    EXPECT_EQ(CallSlot<BOOL>(pPlugin, slot::kPreTranslateMessage, static_cast<MSG*>(nullptr)),
              FALSE);
    // The argument counts the idle passes: a nonzero answer to pass 0 asks for another, and FALSE
    // to pass 1 ends the idling.
    EXPECT_NE(CallSlot<BOOL>(pPlugin, slot::kOnIdle, 0L), FALSE);
    EXPECT_EQ(CallSlot<BOOL>(pPlugin, slot::kOnIdle, 1L), FALSE);
    ::DestroyWindow(hWnd);
    Release(pPlugin);
}

// The second object is queried and initialised after the first is gone, which would fail if the
// two shared state that Release tears down.
TEST_F(PluginContract, ReleaseEndsOnlyThatObject) {
    void* pFirst = NewPlugin(1, 1);
    void* pSecond = NewPlugin(1, 1);
    EXPECT_NE(pFirst, pSecond);
    Release(pFirst);
    EXPECT_EQ(Query(pSecond, 1), pSecond);
    EXPECT_EQ(CallSlot<int>(pSecond, slot::kInitialize, &m_host), 1);
    Release(pSecond);
}

} // namespace
