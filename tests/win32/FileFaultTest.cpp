// File calls failed one at a time in the module's fault build: for each path that reads or
// writes the observer file, the first, second, ... file call fails with a real error code
// or comes back short, until a run makes no call that far. After every run no list is lost:
// the file holds the old list or the new one byte for byte, or a whole copy of the new list
// stands beside it and the next page takes it; a page never shows part of a list; an
// unedited page writes nothing; nothing outside Settings is touched.
#include "EditorCommand.h"
#include "PageSession.h"
#include "TestChartWindow.h"
#include "tests/support/ObserverTextRule.h"
#include "tests/support/WholeCopyName.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;
using Lines = std::vector<std::string>;

// How the chosen call goes wrong.
struct Fault {
    const char* pszName;
    DWORD dwError; // 0: a read or write comes back short instead
};

constexpr Fault kFaults[] = {
    {"disk full", ERROR_DISK_FULL},
    {"device error", ERROR_IO_DEVICE},
    {"sharing violation", ERROR_SHARING_VIOLATION},
    {"access denied", ERROR_ACCESS_DENIED},
    {"short read or write", 0},
};

// Where the save goes: replacing the file, or in place when another program holds it open
// so that it cannot be replaced.
enum class SavePath { Replace, InPlace };

using observer_rule::Bytes;

// Where the module keeps the bytes it put out of place.
const char kReplaced[] = "observers.txt.tarvimo-replaced.txt";

// Lines long enough that the file takes several reads and writes of the module's 64 KiB
// pieces, each line telling which it is.
Lines ManyLines(const char* pszTag, size_t nCount) {
    Lines lines;
    for (size_t i = 0; i < nCount; ++i)
        lines.push_back(pszTag + std::to_string(i) + std::string(1500, 'a' + i % 26));
    return lines;
}

FILETIME LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

bool operator==(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// A handle held by another program, shared for reading and writing but not for deletion,
// so that the file cannot be replaced.
class CHolder {
public:
    explicit CHolder(const std::string& path)
        : m_h(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr)) {}
    ~CHolder() {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
    }
    CHolder(const CHolder&) = delete;
    CHolder& operator=(const CHolder&) = delete;

    bool IsHeld() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

class FileFaults : public PageSession {
protected:
    FileFaults() : PageSession("TarvimoFaults.dll") {}

    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
    }

    std::string Observers() const { return m_home.ObserverFile(); }
    Names SettingsNames() const { return m_home.Names(m_home.Settings()); }

    // Runs the step with the file call nCall calls from its start failing as the fault
    // says; true when the step made that many calls, that is when the fault was met.
    template <class Step> bool RunFailingAt(long nCall, const Fault& fault, Step&& step) {
        const long nBefore = m_pfnFileCalls();
        m_pfnFailFileCall(nCall, fault.dwError, fault.dwError == 0);
        step();
        m_pfnFailFileCall(-1, 0, 0);
        return m_pfnFileCalls() - nBefore > nCall;
    }

    // Runs the whole path once for each call it makes and each fault; check sees each run.
    // The path hands its one step that calls the module's file code to failing.
    template <class Path, class Check> void ForEachFileCall(Path&& path, Check&& check) {
        long nFailed = 0;
        for (const Fault& fault : kFaults) {
            for (long nCall = 0;; ++nCall) {
                ASSERT_LT(nCall, 200) << fault.pszName << ": the path never got through";
                SCOPED_TRACE(std::string(fault.pszName) + " at file call " + std::to_string(nCall));
                bool bMet = false;
                path([&](auto&& step) { bMet = RunFailingAt(nCall, fault, step); });
                check(bMet);
                if (HasFatalFailure() || !bMet)
                    break;
                ++nFailed;
            }
        }
        std::printf("%ld runs, each with one file call failed or cut short\n", nFailed);
    }

    // What the page shows is the whole list (its paint worked out once, beforehand) or,
    // where it could not read it, none of it.
    void ExpectWholeOrNothing(void* pPage, const std::vector<std::string>& whole) {
        const std::vector<std::string> shown = Paint(pPage);
        EXPECT_TRUE(shown == whole || shown == UnresolvedPaint({}))
            << "the page shows " << shown.size() << " records, not all of its list";
    }

    // The home holds nothing but Settings, and Settings nothing but the file and the
    // module's own files beside it.
    void ExpectNothingElseTouched() {
        EXPECT_EQ(m_home.Names(m_home.Directory()), Names{"Settings"});
        for (const std::string& name : SettingsNames())
            EXPECT_TRUE(name == "observers.txt" || name.rfind("observers.txt.tarvimo-", 0) == 0)
                << name;
    }

    // After a run: the file holds one of the lists, or a whole copy of the new one stands
    // beside it and a page without faults takes it, which its release shows: it saves what
    // it took. Either way the file then holds a whole list and nothing is beside it.
    // The bytes kept beside, if any, must be some the file held (kept), and go before the
    // next run.
    void ExpectNoListLost(const Lines& oldLines, const Lines& newLines,
                          const std::vector<std::string>& kept = {}) {
        ExpectNothingElseTouched();
        const std::string file = m_home.Read(Observers());
        bool bCopy = false;
        for (const std::string& name : SettingsNames()) {
            if (name.size() > 6 && name.compare(name.size() - 6, 6, ".whole") == 0)
                bCopy = bCopy || m_home.Read(m_home.Settings() + name) == Bytes(newLines);
        }
        EXPECT_TRUE(bCopy || file == Bytes(oldLines) || file == Bytes(newLines))
            << "the file has " << file.size() << " bytes and no whole copy stands beside it";
        ReleasePage(CreateReadyPage());
        const std::string settled = m_home.Read(Observers());
        if (bCopy && file != Bytes(oldLines)) {
            EXPECT_EQ(settled.size(), Bytes(newLines).size()) << "the copy was not taken";
        }
        EXPECT_TRUE(settled == Bytes(oldLines) || settled == Bytes(newLines))
            << settled.size() << " bytes";
        const std::string keptPath = m_home.Settings() + kReplaced;
        Names expected{"observers.txt"};
        if (m_home.Exists(keptPath)) {
            const std::string keptBytes = m_home.Read(keptPath);
            EXPECT_TRUE(keptBytes == file ||
                        std::find(kept.begin(), kept.end(), keptBytes) != kept.end())
                << "kept " << keptBytes.size() << " bytes the file never held";
            expected.insert(kReplaced);
        }
        EXPECT_EQ(SettingsNames(), expected);
        ::DeleteFileA(keptPath.c_str());
    }

    void DeleteFirstLine(void* pPage) { ::DeleteFirstLine(pPage, m_log); }

    void (*m_pfnFailFileCall)(long, unsigned long, int) =
        m_module.Export<void (*)(long, unsigned long, int)>("FaultsFailFileCall");
    long (*m_pfnFileCalls)() = m_module.Export<long (*)()>("FaultsFileCalls");
    CChartWindow m_chart;
};

TEST_F(FileFaults, LoadShowsTheWholeListOrNoneAndWritesNothing) {
    const Lines lines = ManyLines("L", 50);
    const std::vector<std::string> whole = UnresolvedPaint(lines);
    m_home.Write(Observers(), Bytes(lines));
    const FILETIME written = LastWrite(Observers());
    ForEachFileCall(
        [&](auto&& failing) {
            void* pPage = nullptr;
            failing([&] { pPage = CreateReadyPage(); });
            ExpectWholeOrNothing(pPage, whole);
            ReleasePage(pPage);
        },
        [&](bool) {
            EXPECT_EQ(m_home.Read(Observers()), Bytes(lines));
            EXPECT_TRUE(LastWrite(Observers()) == written) << "an unedited page wrote the file";
            EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
            ExpectNothingElseTouched();
        });
}

// The format file read at creation and after the editor's OK, failing at each call: the page
// paints its whole list with every rule or with three decimals everywhere, never some rules
// of a file read in part, and the file is only read.
TEST_F(FileFaults, FormatFileReadGivesEveryRuleOrNone) {
    const std::string formatFile = m_home.Settings() + "observers-format.txt";
    // Several of the module's 64 KiB pieces, B's rule in the last.
    std::string rules = "A=1\r\n";
    for (int i = 0; rules.size() < 200 * 1024; ++i)
        rules += "FILLER" + std::to_string(i) + "=2\r\n";
    rules += "B=5\r\n";
    m_home.Write(formatFile, rules);
    m_home.Write(Observers(), "A\r\nB\r\n");
    m_services.lineIndex.lines = {{"A", 1}, {"B", 2}};
    const auto paint = [&](const char* pszA, const char* pszB) {
        return BackgroundThen({Header(), Text(kTextLeft, RowY(0), "A"),
                               Text(ValueX("A"), RowY(0), pszA), Text(kTextLeft, RowY(1), "B"),
                               Text(ValueX("B"), RowY(1), pszB)});
    };
    const std::vector<std::string> ruled = paint("120.1", "120.20000");
    const std::vector<std::string> threeDecimals = paint("120.100", "120.200");
    const auto expectRulesOrNone = [&](void* pPage, bool bListRead) {
        const std::vector<std::string> shown = Paint(pPage);
        EXPECT_TRUE(shown == ruled || shown == threeDecimals ||
                    (!bListRead && shown == UnresolvedPaint({})))
            << "the page shows " << shown.size() << " records, some rules and not others";
    };
    const auto expectOnlyRead = [&](bool) {
        EXPECT_EQ(m_home.Read(formatFile), rules);
        EXPECT_EQ(m_home.Read(Observers()), "A\r\nB\r\n");
        EXPECT_EQ(SettingsNames(), (Names{"observers-format.txt", "observers.txt"}));
    };
    ForEachFileCall(
        [&](auto&& failing) {
            void* pPage = nullptr;
            failing([&] { pPage = CreateReadyPage(); });
            expectRulesOrNone(pPage, false);
            ReleasePage(pPage);
        },
        expectOnlyRead);
    ForEachFileCall(
        [&](auto&& failing) {
            void* pPage = CreateReadyPage();
            ASSERT_EQ(Paint(pPage), ruled);
            failing([&] { RunEditor(pPage, m_log, [](HWND hDlg) { Click(hDlg, kOk); }); });
            expectRulesOrNone(pPage, true);
            ReleasePage(pPage);
        },
        expectOnlyRead);
}

TEST_F(FileFaults, ReleaseOfAnUneditedPageWritesNothing) {
    const Lines lines = ManyLines("U", 50);
    m_home.Write(Observers(), Bytes(lines));
    const FILETIME written = LastWrite(Observers());
    for (const SavePath path : {SavePath::Replace, SavePath::InPlace}) {
        ForEachFileCall(
            [&](auto&& failing) {
                void* pPage = CreateReadyPage();
                Paint(pPage);
                std::optional<CHolder> holder;
                if (path == SavePath::InPlace)
                    holder.emplace(Observers());
                failing([&] { ReleasePage(pPage); });
            },
            [&](bool) {
                EXPECT_EQ(m_home.Read(Observers()), Bytes(lines));
                EXPECT_TRUE(LastWrite(Observers()) == written);
                EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
            });
    }
}

TEST_F(FileFaults, EditedSaveLosesNoList) {
    const Lines oldLines = ManyLines("E", 50);
    const Lines newLines(oldLines.begin() + 1, oldLines.end());
    for (const SavePath path : {SavePath::Replace, SavePath::InPlace}) {
        SCOPED_TRACE(path == SavePath::Replace ? "replacing the file" : "in place");
        ForEachFileCall(
            [&](auto&& failing) {
                m_home.Write(Observers(), Bytes(oldLines));
                void* pPage = CreateReadyPage();
                DeleteFirstLine(pPage);
                std::optional<CHolder> holder;
                if (path == SavePath::InPlace) {
                    holder.emplace(Observers());
                    ASSERT_TRUE(holder->IsHeld());
                }
                failing([&] { ReleasePage(pPage); });
            },
            // A save that cannot tell whether the file changed since it was read keeps it.
            [&](bool) { ExpectNoListLost(oldLines, newLines, {Bytes(oldLines)}); });
    }
}

// A cut-short in-place write left a start of the new list in the file and its whole copy
// beside it: the page takes the copy, whatever fails while it reads, and saves it at release.
TEST_F(FileFaults, LoadThatRecoversAWholeCopyLosesNoList) {
    const Lines newLines = ManyLines("R", 50);
    const std::string newBytes = Bytes(newLines);
    const std::vector<std::string> whole = UnresolvedPaint(newLines);
    for (const SavePath path : {SavePath::Replace, SavePath::InPlace}) {
        SCOPED_TRACE(path == SavePath::Replace ? "replacing the file" : "in place");
        ForEachFileCall(
            [&](auto&& failing) {
                m_home.Write(Observers(), newBytes.substr(0, 40000));
                const std::string copy =
                    whole_copy::Tail(1, newBytes, m_home.Identity(Observers()));
                m_home.Write(m_home.Settings() + "observers.txt" + copy, newBytes);
                std::optional<CHolder> holder;
                failing([&] {
                    void* pPage = CreateReadyPage();
                    ExpectWholeOrNothing(pPage, whole);
                    if (path == SavePath::InPlace)
                        holder.emplace(Observers());
                    ReleasePage(pPage);
                });
            },
            // The cut-short file is no list of its own: the copy is the only old one. The
            // recovery keeps the file's bytes.
            [&](bool) { ExpectNoListLost(newLines, newLines, {newBytes.substr(0, 40000)}); });
    }
}

} // namespace
