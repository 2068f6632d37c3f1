/*
 * Holds a console window open until a key goes down in it, by counting the processes attached to
 * the console and then reading its input events.
 */
#include "ConsoleHold.h"

#include "TextOut.h"

#ifdef _WIN32
#include "classlib/Win32Handles.h"

#include <windows.h>
#endif

namespace checker {

void HoldOwnConsole(std::FILE* pOut) {
#ifdef _WIN32
    DWORD processes[2] = {};
    // Two slots are enough: a console shared with a prompt gives 2 or more, even when the array is
    // too small, and a failed call gives 0.
    if (::GetConsoleProcessList(processes, 2) != 1 || !IsConsole(pOut))
        return;
    WriteText(pOut, u8"\n按任意键关闭这个窗口……");
    // The console's own input, whatever stdin was given.
    const CKernelHandle input(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    INPUT_RECORD record = {};
    DWORD nRead = 0;
    while (input.IsValid() && ::ReadConsoleInputW(input.Get(), &record, 1, &nRead) && nRead == 1) {
        // Key releases, mouse and focus events are read and passed over; a failed read ends the
        // wait.
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
            return;
    }
#else
    (void)pOut;
#endif
}

} // namespace checker
