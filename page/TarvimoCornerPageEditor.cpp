// The editor command: the observer list editor, run modally on the page's list, and what
// keeps it from a list it would spoil and from a host that calls the page meanwhile.
#include "TarvimoCornerPage.h"
#include "TextEncoding.h"
#include "editor/DlgEditObserverArgs.h"
#include "editor/EditorTexts.h"
#include "host/CornerPageContext.h"

// Marks the editor as running for its scope. A release that the host made meanwhile, from
// a message handled in the editor's modal loop, ends the page as the scope ends: after the
// dialog, so that its OK has reached the list the page then saves.
class CTarvimoCornerPage::CEditorRun {
public:
    explicit CEditorRun(CTarvimoCornerPage& page) : m_page(page) { m_page.m_bEditorRunning = true; }
    ~CEditorRun() {
        m_page.m_bEditorRunning = false;
        if (m_page.m_bReleaseHeld)
            delete &m_page;
    }
    CEditorRun(const CEditorRun&) = delete;
    CEditorRun& operator=(const CEditorRun&) = delete;

    bool PageReleased() const { return m_page.m_bReleaseHeld; }

private:
    CTarvimoCornerPage& m_page;
};

// Nothing of the page is touched once the run may have ended it.
void CTarvimoCornerPage::EditObservers(HWND hChart) {
    const CEditorRun run(*this);
    if (!ReadUnreadList(hChart) || !ListInCodePage(hChart))
        return;
    CWnd* pParent = CWnd::FromHandle(hChart);
    // May be null: the editor then neither adds nor looks up, and edits all the same.
    IFormulaManager* pFormulaManager = GetFormulaManager(m_pContext);
    CDlgEditObserverArgs dialog(pFormulaManager, pParent);
    dialog.m_pObserverList = &m_listObservers;
    if (dialog.DoModal() != IDOK)
        return;
    // OK without a change leaves the file as it is.
    m_bListChanged = m_bListChanged || dialog.m_bListChanged;
    if (run.PageReleased())
        return; // the host's context may have gone with it
    ReadFormatFile();
    ParseArgLines();
    InvalidatePage();
}

// A list the page could not read is not an empty list: an OK would write the editor's
// lines over a file no one has seen. It is read again when the editor is asked for, and
// while it still cannot be read the editor does not open.
bool CTarvimoCornerPage::ReadUnreadList(HWND hChart) {
    if (m_eLoaded != ObserverLoad::Unreadable)
        return true;
    m_eLoaded = LoadObserverFile(m_strObserverFile, m_listObservers, &m_readVersion);
    if (m_eLoaded == ObserverLoad::Unreadable) {
        CWnd::FromHandle(hChart)->MessageBox(kListUnreadable, kMessageCaption, MB_ICONINFORMATION);
        return false;
    }
    ParseArgLines();
    InvalidatePage();
    return true;
}

// A list saved as UTF-16 reads as bytes of the code page, each line's NULs and all: an OK
// would write those lines back with a carriage return before each of their line feeds, and
// the file would read as UTF-16 no more. The user is told how to save it in the code page.
bool CTarvimoCornerPage::ListInCodePage(HWND hChart) {
    POSITION pos = m_listObservers.GetHeadPosition();
    if (!pos)
        return true;
    const CString& strFirst = m_listObservers.GetNext(pos);
    const STextEncoding encoding = DetectEncoding(
        std::string_view(strFirst.GetString(), static_cast<size_t>(strFirst.GetLength())));
    const bool bUtf16 =
        encoding.bByteOrderMark && (encoding.encoding == EEncoding::Utf16LittleEndian ||
                                    encoding.encoding == EEncoding::Utf16BigEndian);
    if (bUtf16)
        CWnd::FromHandle(hChart)->MessageBox(kListInUtf16, kMessageCaption, MB_ICONINFORMATION);
    return !bUtf16;
}
