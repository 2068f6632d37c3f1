// The observer list editor: the page's lines in a list box, with add through the host's
// indicator picker, delete, paste from the clipboard and look-up by name. Only OK writes
// the observer list.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/Edit.h"
#include "classlib/ListBox.h"
#include "classlib/StringList.h"
#include "host/HostServices.h"

class CDlgEditObserverArgs : public CDialog {
public:
    CDlgEditObserverArgs(IFormulaManager* pFormulaManager, CWnd* pParentWnd);
    ~CDlgEditObserverArgs() override = default;

    CStringList* m_pObserverList = nullptr; // set by the opener; not owned
    bool m_bListChanged = false;            // after OK: the new list differs from the old

protected:
    const AFX_MSGMAP* GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // Every line of the list in the box, or false when the list is too long for it.
    bool ShowEveryLine();
    void OnAdd();
    void OnDelete();
    void OnPaste();
    void OnSelChangeLines();
    void OnLocate();

    CEdit m_edName;
    CListBox m_lbLines;
    IFormulaManager* m_pFormulaManager;
};
