// Saves cut short by ending the process at any moment: through the file's replacement, and
// through the in-place write used when another program holds the file. Whenever the
// process ends, one whole copy of the old or the new list is on disk, and the next page
// puts the newest whole one in place.
#include "LoadedModule.h"
#include "classlib/Win32Handles.h"
#include "PluginSession.h"

#include <windows.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

// A hundred kills for each way of saving, in batches that CTest runs as tests of their own,
// so that none runs long however slow the machine.
constexpr int kBatches = 4;
constexpr int kKillsPerBatch = 25;
constexpr DWORD kWaitMs = 30000;

// Forty lines of 100,000 bytes: a save long enough to be cut anywhere.
std::string OldFile() {
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        bytes += std::string(100000, static_cast<char>('0' + i)) + "\r\n";
    return bytes;
}

// What the child makes of it: the first line deleted.
std::string NewFile() {
    return OldFile().substr(100002);
}

enum class Path { Replace, InPlace };

struct SOutcome {
    int nOld = 0;       // ended before the new content was safe: the old file stays
    int nNew = 0;       // ended after the file was replaced or written
    int nRecovered = 0; // ended with the whole copy beside a file it replaces next time
    int nFinished = 0;  // the save was done before the kill came
};

struct SBatch {
    Path path;
    int nBatch;
};

class SaveKill : public PluginSession, public testing::WithParamInterface<SBatch> {
protected:
    // Runs the child until it signals its save, waits nDelayUs, and ends it. Returns how
    // long the save took when it was not ended (nDelayUs < 0), in microseconds.
    long long RunChild(long long nDelayUs, bool& bKilled) {
        static int s_nRun = 0;
        const std::string event = "Local\\tarvimo-save-" + std::to_string(::GetCurrentProcessId()) +
                                  "-" + std::to_string(++s_nRun);
        CKernelHandle saving(::CreateEventA(nullptr, TRUE, FALSE, event.c_str()));
        // The home ends in a backslash, doubled before the closing quote.
        std::string command = "\"" + TestProgramFolder() + "save_child.exe\" \"" +
                              m_home.Directory() + "\\\" " + event;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process)) {
            ADD_FAILURE() << "cannot start the child";
            return 0;
        }
        CKernelHandle hProcess(process.hProcess);
        CKernelHandle hThread(process.hThread);
        const HANDLE waits[] = {saving.Get(), hProcess.Get()};
        if (::WaitForMultipleObjects(2, waits, FALSE, kWaitMs) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the child ended or hung before it began to save";
            ::TerminateProcess(hProcess.Get(), 1);
            return 0;
        }
        const auto start = std::chrono::steady_clock::now();
        if (nDelayUs >= 0) {
            while (std::chrono::steady_clock::now() - start < std::chrono::microseconds(nDelayUs))
                ;
            ::TerminateProcess(hProcess.Get(), 99);
        }
        if (::WaitForSingleObject(hProcess.Get(), kWaitMs) != WAIT_OBJECT_0)
            ADD_FAILURE() << "the child did not end";
        const auto took = std::chrono::steady_clock::now() - start;
        DWORD dwExit = 0;
        ::GetExitCodeProcess(hProcess.Get(), &dwExit);
        bKilled = dwExit == 99;
        if (!bKilled) {
            EXPECT_EQ(dwExit, 0u) << "the child failed";
        }
        return std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    }

    // One save cut short after nDelayUs (or never, when negative), checked.
    long long CutSave(Path path, long long nDelayUs, SOutcome& outcome) {
        const std::string file = m_home.ObserverFile();
        const std::string kept = m_home.Settings() + "observers.txt.tarvimo-replaced.txt";
        ::DeleteFileA(kept.c_str());
        m_home.Write(file, m_old);
        CKernelHandle held;
        if (path == Path::InPlace) {
            // Shared for reading and writing but not for deletion: it cannot be replaced.
            held.Reset(::CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
            EXPECT_TRUE(held.IsValid());
        }
        bool bKilled = false;
        const long long nTook = RunChild(nDelayUs, bKilled);

        // Right after the end: the file is whole, old or new, or a whole copy of the new
        // list stands beside it; every copy there is whole.
        bool bCopy = false;
        for (const std::string& name : m_home.Names(m_home.Settings())) {
            if (name.size() > 6 && name.compare(name.size() - 6, 6, ".whole") == 0) {
                EXPECT_EQ(m_home.Read(m_home.Settings() + name) == m_new, true) << name;
                bCopy = true;
            }
        }
        const std::string after = m_home.Read(file);
        EXPECT_TRUE(bCopy || after == m_old || after == m_new)
            << "no whole list left: the file has " << after.size() << " bytes";

        // The next page puts the newest whole list in place and leaves nothing beside but
        // the bytes it took the copy over, kept.
        ReleasePage(CreatePage());
        held.Reset();
        const std::string settled = m_home.Read(file);
        EXPECT_TRUE(settled == m_old || settled == m_new) << settled.size() << " bytes";
        Names expected{"observers.txt"};
        if (bCopy) {
            EXPECT_EQ(settled == m_new, true) << "the whole copy was not put in place";
            if (after != m_new && !after.empty()) {
                expected.insert("observers.txt.tarvimo-replaced.txt");
                EXPECT_EQ(m_home.Read(kept) == after, true) << "the file's bytes were not kept";
            }
        }
        EXPECT_EQ(m_home.Names(m_home.Settings()), expected);

        if (!bKilled)
            ++outcome.nFinished;
        else if (bCopy && after != m_new)
            ++outcome.nRecovered;
        else if (settled == m_new)
            ++outcome.nNew;
        else
            ++outcome.nOld;
        return nTook;
    }

    void KillAtRandomMoments(Path path, int nBatch) {
        SOutcome calibration;
        long long nLongest = 0;
        for (int i = 0; i < 3; ++i)
            nLongest = std::max(nLongest, CutSave(path, -1, calibration));
        ASSERT_EQ(m_home.Read(m_home.ObserverFile()) == m_new, true) << "an uncut save";
        std::mt19937 random(static_cast<unsigned>(2 * nBatch + (path == Path::Replace ? 1 : 2)));
        // Every other kill falls in the second half, where the file itself is written.
        std::uniform_int_distribution<long long> anywhere(0, nLongest);
        std::uniform_int_distribution<long long> late(nLongest / 2, nLongest);
        SOutcome outcome;
        for (int i = 0; i < kKillsPerBatch && !HasFailure(); ++i)
            CutSave(path, i % 2 ? late(random) : anywhere(random), outcome);
        std::printf("save of %zu bytes, %lld us uncut; %d kills: %d left the old file, %d the "
                    "new, %d the whole copy; %d came after the save\n",
                    m_new.size(), nLongest, kKillsPerBatch, outcome.nOld, outcome.nNew,
                    outcome.nRecovered, outcome.nFinished);
    }

    const std::string m_old = OldFile();
    const std::string m_new = NewFile();
};

// Replacing the file never leaves it damaged; writing it in place always leaves one whole
// copy.
TEST_P(SaveKill, NoKillLeavesTheUserWithoutAWholeList) {
    KillAtRandomMoments(GetParam().path, GetParam().nBatch);
}

std::vector<SBatch> Batches() {
    std::vector<SBatch> batches;
    for (const Path path : {Path::Replace, Path::InPlace}) {
        for (int nBatch = 0; nBatch < kBatches; ++nBatch)
            batches.push_back({path, nBatch});
    }
    return batches;
}

INSTANTIATE_TEST_SUITE_P(, SaveKill, testing::ValuesIn(Batches()),
                         [](const testing::TestParamInfo<SBatch>& info) {
                             return (info.param.path == Path::Replace ? "Replace_" : "InPlace_") +
                                    std::to_string(info.param.nBatch);
                         });

} // namespace
