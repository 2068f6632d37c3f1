// Drives a dialog that the module runs modally on this thread, as a user would: a timer
// of the thread, which the dialog's own modal loop serves, finds the dialog once it is up
// and runs the script on it. A dialog still up after its script is cancelled and fails
// the run; one that never comes up fails it too. Every wait is bounded.
#pragma once

#include "Text.h"
#include "Win32.h"

class CDialogScript {
public:
    using Script = void (*)(HWND hDlg, void* pContext);

    // Without a script no dialog may come up: one that does fails the run and is cancelled.
    CDialogScript(Script script, void* pContext);
    // Reports a dialog with a script that never came up.
    ~CDialogScript();
    CDialogScript(const CDialogScript&) = delete;
    CDialogScript& operator=(const CDialogScript&) = delete;

private:
    static void __stdcall OnTick(HWND, UINT, UINT_PTR, DWORD);
    void Tick();

    Script m_script;
    void* m_pContext;
    UINT_PTR m_nTimer;
    HWND m_hDlg = nullptr;
    int m_nTicks = 0;
    bool m_bCancelled = false;
};

// Script steps.
CText DialogCaption(HWND hDlg);
// The list box's lines, each ended by "\n".
CText ListBoxLines(HWND hDlg, int nId);
void SelectOnly(HWND hDlg, int nListId, int nLine);
void Click(HWND hDlg, int nButtonId);
