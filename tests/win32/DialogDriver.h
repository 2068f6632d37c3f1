// Drives a module's modal dialog the way a user would, from a second thread, while the
// test's own thread runs the dialog's real modal loop.
#pragma once

#include "devhost/BoundedWait.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CDialogDriver {
public:
    // Waits for the dialog with this caption, then runs the script on it. A dialog that
    // is still open when the script ends, or one that never appears (another dialog of the
    // process is cancelled then), fails the test rather than hanging it, as does a step of
    // the script that the dialog does not handle: every wait is bounded.
    CDialogDriver(std::wstring caption, std::function<void(HWND hDlg)> script);
    ~CDialogDriver();
    CDialogDriver(const CDialogDriver&) = delete;
    CDialogDriver& operator=(const CDialogDriver&) = delete;

private:
    std::wstring m_caption;
    devhost::CBoundedThread m_thread;
};

// A visible dialog of this process with that caption (any caption when null), or null.
// Test programs running side by side show the same dialogs: never look beyond one's own.
HWND OwnDialog(const wchar_t* pszCaption = nullptr);

// Script steps.
std::vector<std::string> ListBoxLines(HWND hDlg, int nId = 2000);
std::string ControlText(HWND hDlg, int nId);
// Clicks a button and waits until its handler has run (a handler that shows a message box
// does not end: use the next one).
void Click(HWND hDlg, int nId);
// Clicks a button whose handler shows a message box, and returns that box once it is up.
HWND ClickExpectingMessageBox(HWND hDlg, int nId);
// The text and caption of a message box, which is then closed with its OK button.
struct SMessageBox {
    std::string strText;
    std::string strCaption;
    UINT nIconStyle; // the MB_ICON... bits its icon stands for, 0 for none
};
SMessageBox ReadAndCloseMessageBox(HWND hBox);
void SelectLines(HWND hDlg, const std::vector<int>& lines);
// Makes the line current, as a click on it does, notifying the dialog.
void MakeCurrent(HWND hDlg, int nLine);
