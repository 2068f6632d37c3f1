#include "DlgEditObserverArgs.h"

#include "BoxLinesByKey.h"
#include "ClipboardText.h"
#include "EditorBound.h"
#include "EditorTexts.h"
#include "PasteSplitter.h"
#include "RedrawSuspended.h"
#include "res/TarvimoResources.h"

#include <iterator>
#include <optional>
#include <utility>

namespace {

bool SameLines(const CStringList& a, const CStringList& b) {
    if (a.GetCount() != b.GetCount())
        return false;
    for (POSITION posA = a.GetHeadPosition(), posB = b.GetHeadPosition(); posA;) {
        if (a.GetNext(posA) != b.GetNext(posB))
            return false;
    }
    return true;
}

constexpr UINT kDialogTemplate = IDD_EDIT_OBSERVERS;
constexpr int kIdLines = IDC_LINES;
constexpr int kIdAdd = IDC_ADD;
constexpr int kIdDelete = IDC_DELETE;
constexpr int kIdPaste = IDC_PASTE;
constexpr int kIdName = IDC_NAME;
constexpr int kIdLocate = IDC_LOCATE;

constexpr int kPickBufferSize = 256;
constexpr int kFormulaNameSize = 512;

} // namespace

CDlgEditObserverArgs::CDlgEditObserverArgs(IFormulaManager* pFormulaManager, CWnd* pParentWnd)
    : CDialog(kDialogTemplate, pParentWnd), m_pFormulaManager(pFormulaManager) {}

const AFX_MSGMAP* CDlgEditObserverArgs::GetMessageMap() const {
    static const AFX_MSGMAP_ENTRY entries[] = {
        CommandEntry(BN_CLICKED, kIdAdd, &CDlgEditObserverArgs::OnAdd),
        CommandEntry(BN_CLICKED, kIdDelete, &CDlgEditObserverArgs::OnDelete),
        CommandEntry(BN_CLICKED, kIdPaste, &CDlgEditObserverArgs::OnPaste),
        CommandEntry(LBN_SELCHANGE, kIdLines, &CDlgEditObserverArgs::OnSelChangeLines),
        CommandEntry(BN_CLICKED, kIdLocate, &CDlgEditObserverArgs::OnLocate),
    };
    static const AFX_MSGMAP map = {CDialog::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

void CDlgEditObserverArgs::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdName, m_edName);
    DDX_Control(pDX, kIdLines, m_lbLines);
}

BOOL CDlgEditObserverArgs::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pObserverList && !ShowEveryLine()) {
        // OK writes the box's lines, so a box short of any line would lose it: the editor
        // does not open, and the list stays as it is.
        MessageBox(kTooManyLines, kMessageCaption, MB_ICONINFORMATION);
        OnCancel();
    }
    return TRUE;
}

bool CDlgEditObserverArgs::ShowEveryLine() {
    if (m_pObserverList->GetCount() > kMaxEditorLines)
        return false;
    const CRedrawSuspended noRedraw(m_lbLines); // a quarter of the time to fill the box
    int nExpected = 0;
    for (POSITION pos = m_pObserverList->GetHeadPosition(); pos; ++nExpected) {
        // The box shows a line up to its first NUL, and in UTF-16 inside, so each item
        // keeps the line it stands for: OK gives back the line's own bytes.
        const CString& strLine = m_pObserverList->GetNext(pos);
        // The box does not sort, so line i is item i; any other answer (LB_ERR, LB_ERRSPACE)
        // is a box that has no room for it.
        if (m_lbLines.AddString(strLine) != nExpected)
            return false;
        m_lbLines.SetItemDataPtr(nExpected, &strLine);
    }
    return true;
}

void CDlgEditObserverArgs::OnOK() {
    if (m_pObserverList) {
        // The new list is made whole before it replaces the old one, so a failure part-way
        // loses no line.
        CStringList lines(10);
        const int nCount = m_lbLines.GetCount();
        for (int i = 0; i < nCount; ++i) {
            // The observer list is unchanged while the dialog runs, so a tagged item's line
            // is still there; added and pasted items carry no tag and give their text.
            if (const auto* pLine = static_cast<const CString*>(m_lbLines.GetItemDataPtr(i))) {
                lines.AddTail(*pLine);
                continue;
            }
            CString strLine;
            m_lbLines.GetText(i, strLine);
            lines.AddTail(std::move(strLine));
        }
        m_bListChanged = !SameLines(lines, *m_pObserverList);
        m_pObserverList->Swap(lines);
    }
    CDialog::OnOK();
}

void CDlgEditObserverArgs::OnAdd() {
    if (!m_pFormulaManager)
        return;
    // As for a paste: a list past kMaxEditorLines would never open again. Said before the picker
    // opens, so that the user does not choose a line only to lose it.
    if (m_lbLines.GetCount() >= kMaxEditorLines) {
        MessageBox(kTooManyLines, kMessageCaption, MB_ICONINFORMATION);
        return;
    }
    // Zeroed and terminated here, so that a host that writes no terminator, or fills the
    // whole buffer, gives the name it wrote and no more.
    char szName[kPickBufferSize] = {};
    if (!m_pFormulaManager->PickIndicator(m_hWnd, szName))
        return;
    szName[kPickBufferSize - 1] = '\0';
    m_lbLines.AddString(szName);
}

void CDlgEditObserverArgs::OnDelete() {
    const CRedrawSuspended noRedraw(m_lbLines);
    for (int i = m_lbLines.GetCount() - 1; i >= 0; --i) {
        if (m_lbLines.GetSel(i) != 0)
            m_lbLines.DeleteString(i);
    }
}

void CDlgEditObserverArgs::OnPaste() {
    CString strText;
    switch (ReadClipboardText(m_hWnd, strText)) {
    case EClipboardText::NotOpened:
    case EClipboardText::NoText:
        return;
    case EClipboardText::Read:
        break;
    }
    bool bFound = false;
    bool bFull = false;
    {
        const CRedrawSuspended noRedraw(m_lbLines);
        CBoxLinesByKey lines(m_lbLines.m_hWnd);
        int nCount = m_lbLines.GetCount();
        bFound = SplitPastedText(strText, [&](const CString& strPiece) {
            if (bFull)
                return;
            const CBoxLinesByKey::SLine line = lines.Line(strPiece);
            const std::optional<int> nStart = lines.SearchStart(line);
            if (nStart && m_lbLines.FindStringExact(*nStart, strPiece) != LB_ERR)
                return;
            // A list past kMaxEditorLines would never open again, so the paste stops at it; a box
            // out of room takes no more either.
            const int nItem = nCount < kMaxEditorLines ? m_lbLines.AddString(strPiece) : LB_ERR;
            if (nItem < 0) {
                bFull = true;
                return;
            }
            ++nCount;
            lines.Insert(line, nItem);
        });
    }
    if (!bFound)
        MessageBox(kNothingToPaste, kMessageCaption, MB_ICONINFORMATION);
    else if (bFull)
        MessageBox(kPastedUpToTheBound, kMessageCaption, MB_ICONINFORMATION);
}

void CDlgEditObserverArgs::OnSelChangeLines() {
    CString strLine;
    m_lbLines.GetText(m_lbLines.GetCurSel(), strLine);
    m_edName.SetWindowText(strLine);
}

void CDlgEditObserverArgs::OnLocate() {
    // Without the host's formula objects there is nothing to look up with and nothing shown.
    if (!m_pFormulaManager)
        return;
    CString strName;
    m_edName.GetWindowText(strName);
    IFormulaLineIndex* pLineIndex = m_pFormulaManager->GetLineIndex();
    if (!pLineIndex)
        return;
    int nLineIndex = -1;
    const HFORMULA hFormula = pLineIndex->FindLine(strName, &nLineIndex, kFindLineFlags);
    if (!hFormula) {
        MessageBox(kNotFound, nullptr, MB_OK);
        return;
    }
    IFormulaCatalog* pCatalog = m_pFormulaManager->GetCatalog();
    if (!pCatalog)
        return;
    char szFormulaName[kFormulaNameSize] = {}; // as the picker's buffer
    pCatalog->GetFormulaName(hFormula, szFormulaName);
    szFormulaName[kFormulaNameSize - 1] = '\0';
    MessageBox(szFormulaName, nullptr, MB_OK);
}
