/*
 * Shows a modal dialog listing the lines of a formula index and hands the chosen line's name back
 * through the caller's string. PickIndicator passes the address of an SPick on its own stack;
 * PickerProc keeps it in the dialog's user data and reads it back when a command arrives. The
 * SPick outlives the dialog because DialogBoxParamA returns only after the dialog has ended.
 */
#include "IndicatorPicker.h"

#include "DevhostResources.h"

namespace devhost {

namespace {

struct SPick {
    const CFormulaIndex* pIndex;
    std::string* pName;
};

INT_PTR CALLBACK PickerProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    switch (nMessage) {
    case WM_INITDIALOG: {
        ::SetWindowLongPtrA(hDlg, GWLP_USERDATA, lParam);
        const auto* pPick = reinterpret_cast<const SPick*>(lParam);
        HWND hList = ::GetDlgItem(hDlg, kPickerList);
        // Rows go in by line index, since WM_COMMAND takes the selected row number as that index;
        // a sorting list box would break this.
        for (int nLine = 0; nLine < pPick->pIndex->LineCount(); ++nLine) {
            const std::string text =
                pPick->pIndex->LineName(nLine) + "    " + pPick->pIndex->DisplayName(nLine);
            ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        ::SendMessageA(hList, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND: {
        const auto* pPick =
            reinterpret_cast<const SPick*>(::GetWindowLongPtrA(hDlg, GWLP_USERDATA));
        const bool bChosen = LOWORD(wParam) == IDOK ||
                             (LOWORD(wParam) == kPickerList && HIWORD(wParam) == LBN_DBLCLK);
        if (bChosen) {
            const int nLine =
                static_cast<int>(::SendDlgItemMessageA(hDlg, kPickerList, LB_GETCURSEL, 0, 0));
            // LB_GETCURSEL gives -1 when no row is selected; the dialog then stays open.
            if (nLine < 0)
                return TRUE;
            *pPick->pName = pPick->pIndex->LineName(nLine);
            ::EndDialog(hDlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace

bool PickIndicator(HWND hOwner, const CFormulaIndex& index, std::string& strName) {
    SPick pick = {&index, &strName};
    // A dialog that can't be created returns a value other than IDOK, so it reads as a cancel.
    return ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kPickerDialog), hOwner,
                             &PickerProc, reinterpret_cast<LPARAM>(&pick)) == IDOK;
}

} // namespace devhost
