// The module loaded, driven and unloaded ten thousand times, a batch of them in each
// process, as a host that reloads its plug-ins does: the process's TLS indices, handles and memory
// stay as they were. The C++ runtime linked into the module once leaked a TLS index, four handles
// and about 20 KB at every load, and the process aborted when TlsAlloc ran out, near load 1,088.
#include "AllocationFaults.h"
#include "LoadedModule.h"
#include "devhost/Slots.h"
#include "TempHome.h"
#include "devhost/CallSlot.h"
#include "devhost/HostObjects.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each round loads both builds of the module: ten thousand loads in all, in batches that
// CTest runs as tests of their own, each in a process of its own, so that none runs long
// however busy the machine (alone, a batch takes about 12 s: the loads' own work).
constexpr int kBatches = 8;
constexpr int kRoundsPerBatch = 625;
// Often enough to stop on a leaking TLS index well before the process has none left.
constexpr int kRoundsPerCheck = 125;
// Wine's loader and heaps keep some of what the first loads of a module make.
constexpr int kWarmUpRounds = 10;
// A leak grows the heaps' live blocks at every check; Wine's heaps also grow once in a while
// without one (its low-fragmentation heap takes a group of blocks for a size much used), in a
// step at one check. So some check of each batch must find the live bytes grown less than this,
// which a leak of 4 bytes a load exceeds.
constexpr SIZE_T kLiveGrowthSlack = 512;
static_assert(kLiveGrowthSlack < 4 * 2 * kRoundsPerCheck);
// Committed memory outside those blocks: a heap or a region left behind at each load (64 KB at
// the least) exceeds this within one check; Wine commits heaps in steps of 64 KB, and a step of
// one was seen on one machine with no leak.
constexpr SIZE_T kCommittedSlack = 1024 * 1024;
static_assert(kCommittedSlack < 64 * 1024 * 2 * kRoundsPerCheck);

// Every TLS index of the process taken but nFree; given back at the end.
class CTakenTlsIndices {
public:
    explicit CTakenTlsIndices(size_t nFree) {
        for (DWORD nIndex; (nIndex = ::TlsAlloc()) != TLS_OUT_OF_INDEXES;)
            m_indices.push_back(nIndex);
        for (; nFree > 0 && !m_indices.empty(); --nFree) {
            ::TlsFree(m_indices.back());
            m_indices.pop_back();
        }
    }
    ~CTakenTlsIndices() {
        for (DWORD nIndex : m_indices)
            ::TlsFree(nIndex);
    }
    CTakenTlsIndices(const CTakenTlsIndices&) = delete;
    CTakenTlsIndices& operator=(const CTakenTlsIndices&) = delete;

    size_t Count() const { return m_indices.size(); }

private:
    std::vector<DWORD> m_indices;
};

// Counted, not the next free one: a leaked index need not be the lowest.
size_t FreeTlsIndices() {
    return CTakenTlsIndices(0).Count();
}

// GetProcessHandleCount answers 0 under Wine, so the handle values are tried one by one.
// Wine gives out the lowest free value: however many handles leak, they stay among these.
size_t OpenHandles() {
    constexpr UINT_PTR kHighestValueTried = 0x4000;
    size_t nOpen = 0;
    for (UINT_PTR nValue = 4; nValue <= kHighestValueTried; nValue += 4) {
        DWORD dwFlags;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(nValue), &dwFlags))
            ++nOpen;
    }
    return nOpen;
}

// The process's committed private memory: its heaps, stacks and the modules' data.
SIZE_T CommittedPrivateBytes() {
    SIZE_T nBytes = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* p = nullptr; ::VirtualQuery(p, &region, sizeof(region)) == sizeof(region) &&
                                  static_cast<const char*>(region.BaseAddress) >= p;
         p = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            nBytes += region.RegionSize;
    }
    return nBytes;
}

// The bytes of every live block in the process's heaps, the module's own heap among them while
// it is loaded.
SIZE_T LiveHeapBytes() {
    std::vector<HANDLE> heaps(::GetProcessHeaps(0, nullptr));
    heaps.resize(::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    SIZE_T nBytes = 0;
    for (HANDLE hHeap : heaps) {
        ::HeapLock(hHeap);
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(hHeap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                nBytes += entry.cbData;
        }
        ::HeapUnlock(hHeap);
    }
    return nBytes;
}

// The names of the functions the module imports from one DLL.
std::vector<std::string> ImportedFunctions(HMODULE hModule, const char* pszDll) {
    const auto* pBase = reinterpret_cast<const BYTE*>(hModule);
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        pBase + reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase)->e_lfanew);
    const DWORD rvaImports =
        pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    std::vector<std::string> names;
    for (const auto* pImport = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(pBase + rvaImports);
         pImport->Name != 0; ++pImport) {
        if (::lstrcmpiA(reinterpret_cast<const char*>(pBase + pImport->Name), pszDll) != 0)
            continue;
        for (const auto* pThunk =
                 reinterpret_cast<const IMAGE_THUNK_DATA32*>(pBase + pImport->OriginalFirstThunk);
             pThunk->u1.AddressOfData != 0; ++pThunk) {
            if (!IMAGE_SNAP_BY_ORDINAL32(pThunk->u1.Ordinal))
                names.emplace_back(
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(pBase + pThunk->u1.AddressOfData)
                        ->Name);
        }
    }
    return names;
}

// The host's session with the shipped module: the plug-in, its start, the provider it
// registers, a page (which reads and, at its release, writes the observer file), and every
// release in the host's order.
void HostSession(const CTempHome& home) {
    CLoadedModule module("Tarvimo.dll");
    devhost::CCallLog log;
    devhost::CCornerPageSite site{log};
    devhost::CHostServices services{log, site};
    devhost::CPluginHost host(log, services, home.Directory());
    void* pPlugin = module.Export<GetPluginObjectFn>("DllGetPluginObject2017")(1, 1);
    ASSERT_NE(pPlugin, nullptr);
    ASSERT_EQ(CallSlot<int>(pPlugin, slot::kInitialize, &host), 1);
    CallSlot<void>(pPlugin, slot::kOnNotify, 26000);
    ASSERT_EQ(site.providers.size(), 1u);
    void* pProvider = site.providers.back();
    void* pPage = CallSlot<void*>(pProvider, slot::kCreatePage, 2018);
    ASSERT_NE(pPage, nullptr);
    CallSlot<void>(CallSlot<void*>(pPage, slot::kQueryInterface, 2018), slot::kPageRelease);
    CallSlot<void>(pProvider, slot::kProviderRelease);
    CallSlot<void>(pPlugin, slot::kPluginRelease);
}

// Each round throws inside the module: the fault-injection build fails the export's first
// allocation, and the exception is caught at the export; the next call works.
void ThrowingExport() {
    CLoadedModule module("TarvimoFaults.dll");
    const auto pfnGetObject = module.Export<GetPluginObjectFn>("DllGetPluginObject2017");
    void* pPlugin = nullptr;
    ASSERT_TRUE(CAllocationFaults(module).RunFailingAt(0, [&] { pPlugin = pfnGetObject(1, 1); }));
    ASSERT_EQ(pPlugin, nullptr);
    pPlugin = pfnGetObject(1, 1);
    ASSERT_NE(pPlugin, nullptr);
    CallSlot<void>(pPlugin, slot::kPluginRelease);
}

class LoadUnloadBatch : public testing::TestWithParam<int> {};

TEST_P(LoadUnloadBatch, LoadsLeaveNothingBehind) {
    CTempHome home;
    const std::string strObservers = "MA.MA1\r\nKDJ.K > 50\r\n";
    home.Write(home.ObserverFile(), strObservers);
    const auto round = [&] {
        HostSession(home);
        ThrowingExport();
    };
    for (int n = 0; n < kWarmUpRounds; ++n)
        round();
    const size_t nFreeTlsIndices = FreeTlsIndices();
    const size_t nOpenHandles = OpenHandles();
    const SIZE_T nCommitted = CommittedPrivateBytes();
    SIZE_T nLive = LiveHeapBytes();
    std::string strLiveGrowths;
    bool bSomeCheckSteady = false;
    for (int nDone = 0; nDone < kRoundsPerBatch && !HasFailure();) {
        for (int n = 0; n < kRoundsPerCheck && !HasFailure(); ++n)
            round();
        nDone += kRoundsPerCheck;
        const int nLoads = 2 * nDone;
        ASSERT_EQ(FreeTlsIndices(), nFreeTlsIndices)
            << "free TLS indices after " << nLoads << " loads";
        ASSERT_EQ(OpenHandles(), nOpenHandles) << "open handles after " << nLoads << " loads";
        ASSERT_LE(CommittedPrivateBytes(), nCommitted + kCommittedSlack)
            << "committed private bytes after " << nLoads << " loads, from " << nCommitted;
        const SIZE_T nLiveNow = LiveHeapBytes();
        bSomeCheckSteady = bSomeCheckSteady || nLiveNow < nLive + kLiveGrowthSlack;
        strLiveGrowths +=
            " " + std::to_string(static_cast<long long>(nLiveNow) - static_cast<long long>(nLive));
        nLive = nLiveNow;
    }
    EXPECT_TRUE(bSomeCheckSteady) << "live heap bytes grew at every check, by" << strLiveGrowths;
    EXPECT_EQ(home.Read(home.ObserverFile()), strObservers);
}

INSTANTIATE_TEST_SUITE_P(, LoadUnloadBatch, testing::Range(0, kBatches),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Batch_" + std::to_string(info.param);
                         });

// The module's heap goes with it at unload while msvcrt's stays, so no block may pass
// between them: the module takes none of msvcrt's functions that allocate or free.
TEST(LoadUnload, TheModuleAllocatesOnlyOnItsOwnHeap) {
    static const char* const kAllocating[] = {
        "malloc",          "calloc",           "realloc",      "free",      "_msize",
        "_expand",         "_recalloc",        "strdup",       "_strdup",   "_wcsdup",
        "_mbsdup",         "_getcwd",          "_wgetcwd",     "_getdcwd",  "_fullpath",
        "_wfullpath",      "_tempnam",         "_wtempnam",    "_dupenv_s", "_wdupenv_s",
        "_aligned_malloc", "_aligned_realloc", "_aligned_free"};
    for (const char* pszModule : {"Tarvimo.dll", "TarvimoFaults.dll"}) {
        CLoadedModule module(pszModule);
        const std::vector<std::string> imports = ImportedFunctions(module.Handle(), "msvcrt.dll");
        ASSERT_FALSE(imports.empty()) << pszModule;
        for (const char* pszFunction : kAllocating)
            EXPECT_EQ(std::count(imports.begin(), imports.end(), pszFunction), 0)
                << pszModule << " imports " << pszFunction;
    }
}

// The module needs two TLS indices: its exception state and its current module state.
// Short of them it refuses to load, where the runtime's own TlsAlloc used to abort the
// process; and it loads once they are free again.
TEST(LoadUnload, WithoutTwoFreeTlsIndicesTheModuleDoesNotLoad) {
    const std::string strPath = TestProgramFolder() + "Tarvimo.dll";
    for (size_t nFree : {0, 1}) {
        CTakenTlsIndices taken(nFree);
        const HMODULE hModule = ::LoadLibraryA(strPath.c_str());
        EXPECT_EQ(hModule, nullptr) << nFree << " TLS indices free";
        if (hModule)
            ::FreeLibrary(hModule);
    }
    CTempHome home;
    HostSession(home);
}

} // namespace
