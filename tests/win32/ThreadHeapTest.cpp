// Host threads that call into the module and then end leave the module's heap as they found
// it. The C++ runtime keeps a thread's exception state on that heap from the thread's first
// throw, and only the module's thread-detach path gives it back: a host whose worker threads
// come and go would otherwise lose a block with each of them. The blocks are counted with
// HeapWalk, which sees the runtime's allocations as well as the module's own.
#include "AllocationFaults.h"
#include "PluginSession.h"
#include "classlib/Win32Handles.h"
#include "devhost/BoundedWait.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Enough that one block left by each thread stands out from anything else.
constexpr int kThreads = 100;

// A heap's lock, held so that its blocks can be walked.
class CHeapLock {
public:
    explicit CHeapLock(HANDLE hHeap) noexcept : m_hHeap(hHeap), m_bLocked(::HeapLock(hHeap)) {}
    ~CHeapLock() {
        if (m_bLocked)
            ::HeapUnlock(m_hHeap);
    }
    CHeapLock(const CHeapLock&) = delete;
    CHeapLock& operator=(const CHeapLock&) = delete;

    bool IsLocked() const { return m_bLocked; }

private:
    HANDLE m_hHeap;
    bool m_bLocked;
};

// The blocks in use on the heap; -1 when the walk could not be made to its end.
long BusyBlocks(HANDLE hHeap) {
    const CHeapLock lock(hHeap);
    if (!lock.IsLocked())
        return -1;
    long nBusy = 0;
    PROCESS_HEAP_ENTRY entry = {};
    while (::HeapWalk(hHeap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            ++nBusy;
    }
    return ::GetLastError() == ERROR_NO_MORE_ITEMS ? nBusy : -1;
}

// Host worker threads made with CreateThread, all alive at once. They start at once and wait
// to be sent in; then each makes its call, one thread at a time (the fault build's failure
// and counts are the module's, not a thread's), waits until it is let go, and ends.
class CHostThreads {
public:
    // The call is true when it went as the test has it.
    CHostThreads(int nThreads, std::function<bool(int nThread)> call)
        : m_call(std::move(call)), m_sendIn(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          m_letGo(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_threads(nThreads) {
        for (CKernelHandle& thread : m_threads)
            thread.Reset(::CreateThread(nullptr, 0, &Run, this, 0, nullptr));
    }
    ~CHostThreads() { End(); }
    CHostThreads(const CHostThreads&) = delete;
    CHostThreads& operator=(const CHostThreads&) = delete;

    // Sends the threads in and waits within the bound for every call; how many of them went
    // as the test has it.
    int MakeCalls() {
        ::SetEvent(m_sendIn.Get());
        devhost::WaitUntil([&] { return m_nCalled == static_cast<int>(m_threads.size()); });
        return m_nAsExpected;
    }

    // Lets every thread go; true when all of them have ended within the bound.
    bool End() {
        ::SetEvent(m_letGo.Get());
        const ULONGLONG nDeadline = ::GetTickCount64() + devhost::kWaitBoundMs;
        bool bAllEnded = true;
        for (CKernelHandle& thread : m_threads) {
            if (!thread.IsValid())
                continue;
            const ULONGLONG nNow = ::GetTickCount64();
            const DWORD dwLeft = nNow < nDeadline ? static_cast<DWORD>(nDeadline - nNow) : 0;
            if (::WaitForSingleObject(thread.Get(), dwLeft) != WAIT_OBJECT_0) {
                // Left running it could touch the test's objects after they are gone.
                ::TerminateThread(thread.Get(), 1);
                ::WaitForSingleObject(thread.Get(), devhost::kWaitBoundMs);
                bAllEnded = false;
            }
            thread.Close();
        }
        return bAllEnded;
    }

private:
    static DWORD WINAPI Run(void* pSelf) {
        auto& self = *static_cast<CHostThreads*>(pSelf);
        // Let go before it was sent in, it makes no call.
        const HANDLE ahEvents[] = {self.m_sendIn.Get(), self.m_letGo.Get()};
        if (::WaitForMultipleObjects(2, ahEvents, FALSE, devhost::kWaitBoundMs) == WAIT_OBJECT_0) {
            const std::lock_guard<std::mutex> lock(self.m_callLock);
            if (self.m_call(self.m_nNext++))
                ++self.m_nAsExpected;
        }
        ++self.m_nCalled;
        ::WaitForSingleObject(self.m_letGo.Get(), devhost::kWaitBoundMs);
        return 0;
    }

    std::function<bool(int)> m_call;
    std::mutex m_callLock;
    int m_nNext = 0;
    std::atomic<int> m_nAsExpected{0};
    std::atomic<int> m_nCalled{0};
    CKernelHandle m_sendIn;
    CKernelHandle m_letGo;
    std::vector<CKernelHandle> m_threads;
};

// Sends the threads in and lets them end: the heap must then hold its nBefore blocks again.
void ExpectHeapAsFoundOnceEnded(HANDLE hHeap, long nBefore, CHostThreads& threads, bool bThrows) {
    ASSERT_GE(nBefore, 0) << "the heap walk did not reach the end";
    EXPECT_EQ(threads.MakeCalls(), kThreads) << "calls that went as expected";
    if (bThrows) {
        EXPECT_GE(BusyBlocks(hHeap), nBefore + kThreads)
            << "threads that threw hold their exception state while they live: else the count "
               "could not see it left behind";
    }
    EXPECT_TRUE(threads.End()) << "the threads did not all end";
    EXPECT_EQ(BusyBlocks(hHeap), nBefore) << "blocks in use once " << kThreads << " threads ended";
}

// The export with its first allocation failing: it throws inside the module and fails
// quietly.
bool ThrowingExport(const CLoadedModule& module) {
    void* pPlugin = nullptr;
    const auto pfnGetObject = module.Export<GetPluginObjectFn>("DllGetPluginObject2017");
    return CAllocationFaults(module).RunFailingAt(0, [&] { pPlugin = pfnGetObject(1, 1); }) &&
           !pPlugin;
}

HANDLE ModuleHeap(const CLoadedModule& module) {
    return module.Export<HANDLE (*)()>("FaultsHeap")();
}

class ThreadHeap : public PluginSession {
protected:
    ThreadHeap() : PluginSession("TarvimoFaults.dll") {}

    HANDLE m_hHeap = ModuleHeap(m_module);
};

TEST_F(ThreadHeap, ThreadsThatEndLeaveTheModulesHeapAsTheyFoundIt) {
    m_home.Write(m_home.ObserverFile(), "MA.MA1\r\nKDJ.K > 50\r\n");
    const CAllocationFaults faults(m_module);
    const long nAttempts = faults.Attempts();
    void* pPage = CreatePage();
    ASSERT_NE(pPage, nullptr);
    const int nPageAllocations = static_cast<int>(faults.Attempts() - nAttempts);
    ReleasePage(pPage);
    ASSERT_GE(nPageAllocations, 3) << "the page, its path and its lines";

    struct SCase {
        const char* pszName;
        // A C++ exception is thrown and caught inside the module during the call.
        bool bThrows;
        std::function<bool(int nThread)> call;
    };
    const SCase cases[] = {
        {"no call", false, [](int) { return true; }},
        {"a page made and released", false,
         [&](int) {
             void* pPage = CreatePage();
             if (pPage)
                 ReleasePage(pPage);
             return pPage != nullptr;
         }},
        {"the export, its allocation failing", true, [&](int) { return ThrowingExport(m_module); }},
        {"page creation, the threads failing each of its allocations in turn", true,
         [&](int nThread) {
             void* pPage = nullptr;
             const bool bFailureMet =
                 faults.RunFailingAt(nThread % nPageAllocations, [&] { pPage = CreatePage(); });
             if (pPage)
                 ReleasePage(pPage);
             return bFailureMet && !pPage;
         }},
    };
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testCase.pszName);
        // The same calls on this thread first: what the module makes once for the life of the
        // process (the unwinder's sorted tables among it) is there before the count.
        for (int n = 0; n < kThreads; ++n)
            ASSERT_TRUE(testCase.call(n)) << "on the test's own thread, call " << n;
        const long nBefore = BusyBlocks(m_hHeap);
        CHostThreads threads(kThreads, testCase.call);
        ExpectHeapAsFoundOnceEnded(m_hHeap, nBefore, threads, testCase.bThrows);
    }
}

// A host's worker threads may be running before it loads its plug-ins: the module never saw
// them start, and still gives back what they leave when they end.
TEST(ThreadHeapBeforeLoad, ThreadsRunningBeforeTheLoadLeaveTheHeapAsTheyFoundIt) {
    std::optional<CLoadedModule> module;
    CHostThreads threads(kThreads, [&](int) { return ThrowingExport(*module); });
    module.emplace("TarvimoFaults.dll");
    ASSERT_TRUE(ThrowingExport(*module));
    ExpectHeapAsFoundOnceEnded(ModuleHeap(*module), BusyBlocks(ModuleHeap(*module)), threads, true);
}

} // namespace
