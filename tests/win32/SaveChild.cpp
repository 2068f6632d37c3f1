// A host process that saves: it opens a page on the observer file below the home directory
// it is given, deletes the first line in the editor as a user would, sets the named event,
// and releases the page, which saves. The kill test ends it somewhere in that save. Given a
// number of saves, it does that many in turn, each on a page of its own, and checks after
// each that the file holds the list it saved, while the race test loads pages of its own
// in another process: exit status 6 is a save that was lost.
#include "EditorControls.h"
#include "LoadedModule.h"
#include "PageCommandIds.h"
#include "devhost/BoundedWait.h"
#include "devhost/Slots.h"
#include "devhost/CallSlot.h"
#include "devhost/HostObjects.h"
#include "devhost/PageHostObjects.h"
#include "tests/support/ObserverTextRule.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Waits for the editor among the windows of that thread, then deletes its first line and
// presses OK. The test sees an exit status of 3 as a child that never got to its save.
void DeleteFirstLine(DWORD dwThread) {
    HWND hDlg = devhost::WaitForThreadDialog(dwThread);
    if (!hDlg || !devhost::SendWithin(::GetDlgItem(hDlg, kLines), LB_SETSEL, TRUE, 0) ||
        !devhost::SendWithin(::GetDlgItem(hDlg, kDelete), BM_CLICK, 0, 0) ||
        !devhost::SendWithin(::GetDlgItem(hDlg, kOk), BM_CLICK, 0, 0))
        ::ExitProcess(3);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4)
        return 2;
    const int nSaves = argc == 4 ? std::atoi(argv[3]) : 1;
    CLoadedModule module("Tarvimo.dll");
    devhost::CCallLog log;
    log.SetRecording(false);
    devhost::CCornerPageSite site(log);
    devhost::CHostServices services(log, site);
    devhost::CPluginHost host(log, services, argv[1]);
    devhost::CPageServices pageServices(log);
    // The chart window the page repaints after the edit: hidden, this process's own.
    HWND hChart = ::CreateWindowExA(0, "STATIC", "chart", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                    nullptr, nullptr, nullptr, nullptr);
    pageServices.window.hWnd = hChart;

    void* pPlugin = module.Export<GetPluginObjectFn>("DllGetPluginObject2017")(1, 1);
    CallSlot<int>(pPlugin, slot::kInitialize, &host);
    CallSlot<void>(pPlugin, slot::kOnNotify, 26000);
    if (site.providers.size() != 1)
        return 4;
    const std::string file = std::string(argv[1]) + "Settings\\observers.txt";
    std::vector<std::string> lines = observer_rule::Lines(ReadFileBytes(file));
    for (int nSave = 0; nSave < nSaves; ++nSave) {
        void* pPage = CallSlot<void*>(site.providers[0], slot::kCreatePage, 2018);
        CallSlot<void>(pPage, slot::kSetContext, pageServices.Context());

        const DWORD dwThread = ::GetCurrentThreadId();
        devhost::CBoundedThread editor([dwThread] { DeleteFirstLine(dwThread); });
        devhost::CHostCommandItem item(log, kEditObserversId);
        CallSlot<void>(CallSlot<void*>(pPage, slot::kQueryInterface, 3), slot::kExecuteCommandItem,
                       &item);
        if (!editor.Join())
            return 3;

        if (nSave == 0) {
            HANDLE hSaving = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
            if (!hSaving)
                return 5;
            ::SetEvent(hSaving);
            ::CloseHandle(hSaving);
        }
        CallSlot<void>(pPage, slot::kPageRelease);
        if (!lines.empty())
            lines.erase(lines.begin());
        if (nSaves > 1 && ReadFileBytes(file) != observer_rule::Bytes(lines))
            return 6;
    }
    CallSlot<void>(site.providers[0], slot::kProviderRelease);
    CallSlot<void>(pPlugin, slot::kPluginRelease);
    ::DestroyWindow(hChart);
    return 0;
}
