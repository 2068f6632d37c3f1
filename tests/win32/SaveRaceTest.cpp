// Saves of one host process while another loads pages on the same file, over and over: a
// load must never take a save's new file, between its writing and its move into place, for
// a leftover. The child (save_child) checks after each of its saves that the file holds the
// list it saved; this process loads and releases unedited pages until the child is done.
#include "LoadedModule.h"
#include "PluginSession.h"
#include "classlib/Win32Handles.h"
#include "tests/support/ObserverTextRule.h"

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

constexpr int kSaves = 60;
constexpr DWORD kWaitMs = 30000;
// However slow the machine, the loads stop after this long; the child's last saves then
// run alone.
constexpr ULONGLONG kRaceMs = 120000;

class SaveRace : public PluginSession {};

TEST_F(SaveRace, LoadsInAnotherProcessLoseNoSave) {
    std::vector<std::string> lines;
    for (int i = 0; i < kSaves + 20; ++i)
        lines.push_back("LINE" + std::to_string(i));
    m_home.Write(m_home.ObserverFile(), observer_rule::Bytes(lines));

    const std::string event = "Local\\tarvimo-race-" + std::to_string(::GetCurrentProcessId());
    CKernelHandle saving(::CreateEventA(nullptr, TRUE, FALSE, event.c_str()));
    // The home ends in a backslash, doubled before the closing quote.
    std::string command = "\"" + TestProgramFolder() + "save_child.exe\" \"" + m_home.Directory() +
                          "\\\" " + event + " " + std::to_string(kSaves);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process));
    CKernelHandle hProcess(process.hProcess);
    CKernelHandle hThread(process.hThread);
    const HANDLE waits[] = {saving.Get(), hProcess.Get()};
    ASSERT_EQ(::WaitForMultipleObjects(2, waits, FALSE, kWaitMs), WAIT_OBJECT_0)
        << "the child ended or hung before its first save";

    int nLoads = 0;
    const ULONGLONG nStart = ::GetTickCount64();
    while (::WaitForSingleObject(hProcess.Get(), 0) == WAIT_TIMEOUT &&
           ::GetTickCount64() - nStart < kRaceMs) {
        ReleasePage(CreatePage());
        ++nLoads;
    }
    ASSERT_EQ(::WaitForSingleObject(hProcess.Get(), kWaitMs), WAIT_OBJECT_0);
    DWORD dwExit = 0;
    ::GetExitCodeProcess(hProcess.Get(), &dwExit);
    EXPECT_EQ(dwExit, 0u) << "6: a save was lost; " << nLoads << " loads ran beside the saves";
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()),
              observer_rule::Bytes(std::vector<std::string>(lines.begin() + kSaves, lines.end())));
    EXPECT_EQ(m_home.Names(m_home.Settings()), Names{"observers.txt"});
}

} // namespace
