// The page's editor command, the observer list editor, run as the host runs it when its menu
// item is chosen, with a script in the user's place.
#pragma once

#include "DialogDriver.h"
#include "EditorControls.h"
#include "PageCommandIds.h"
#include "devhost/CallSlot.h"
#include "devhost/PageHostObjects.h"
#include "devhost/Slots.h"

#include <functional>
#include <utility>

// The script runs on the dialog of that caption: the editor, or a message in its place.
inline void RunEditor(void* pPage, devhost::CCallLog& log, std::function<void(HWND)> script,
                      const wchar_t* pszCaption = kEditorCaption) {
    devhost::CHostCommandItem item(log, kEditObserversId);
    CDialogDriver driver(pszCaption, std::move(script));
    CallSlot<void>(CallSlot<void*>(pPage, slot::kQueryInterface, 3), slot::kExecuteCommandItem,
                   &item);
}

// The user deletes the first line and presses OK.
inline void DeleteFirstLine(void* pPage, devhost::CCallLog& log) {
    RunEditor(pPage, log, [](HWND hDlg) {
        SelectLines(hDlg, {0});
        Click(hDlg, kDelete);
        Click(hDlg, kOk);
    });
}
