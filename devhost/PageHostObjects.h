// The development host's objects that serve one corner page: formulas, bars, colours,
// the chart window and cursor, and the context record that points to them. As the
// handshake objects, each is a record whose first word points to its table of operations
// and each writes the calls it receives to a shared log.
#pragma once

#include "HostObjects.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace devhost {

// What one FindLine call received.
struct SFindLineCall {
    std::string strName;
    int* pnLineIndex;
    int nLineIndexAtCall;
    int nFlags;
};

struct CFormulaLineIndex {
    explicit CFormulaLineIndex(CCallLog& log);

    const void* const* pTable;
    CCallLog& log;
    std::map<std::string, int> lines; // names it resolves, with their line index
    bool bResolveEverything = false;  // every other name too, as line 0
    std::vector<SFindLineCall> calls;
    bool bRecordCalls = true;
};

// IFormulaCatalog: display names of the formulas that FindLine's handles stand for.
struct CFormulaCatalog {
    explicit CFormulaCatalog(CCallLog& log);

    const void* const* pTable;
    CCallLog& log;
    std::map<int, std::string> displayNames; // by line index
    // How a display name is written into the module's 512-byte buffer.
    EBufferFill nameFill = EBufferFill::kTerminated;
};

struct CFormulaManager {
    CFormulaManager(CCallLog& log, CFormulaLineIndex& lineIndex, CFormulaCatalog& catalog);

    const void* const* pTable;
    CCallLog& log;
    CFormulaLineIndex& lineIndex;
    CFormulaCatalog& catalog;
    // The indicator picker: a window of the host's when set; otherwise these answers, one
    // per call, and none left means the user cancels.
    std::function<bool(HWND hOwner, std::string& strName)> onPick;
    std::vector<std::string> picks;
    std::vector<HWND> pickOwners;
    // How the picked name is written into the module's 256-byte buffer.
    EBufferFill pickFill = EBufferFill::kTerminated;
    bool bNoLineIndex = false; // GetLineIndex answers null
    bool bNoCatalog = false;   // GetCatalog answers null
};

struct CFormulaContext {
    CFormulaContext(CCallLog& log, CFormulaManager& manager);

    const void* const* pTable;
    CCallLog& log;
    CFormulaManager& manager;
    bool bNoManager = false; // GetFormulaManager answers null
};

struct CBarSeries {
    explicit CBarSeries(CCallLog& log);

    const void* const* pTable;
    CCallLog& log;
    std::function<unsigned(int nBar)> date;
    std::function<unsigned(int nBar)> time;
    std::function<float(int nBar, int nLineIndex)> value;
};

struct CColorScheme {
    explicit CColorScheme(CCallLog& log);

    const void* const* pTable;
    CCallLog& log;
    COLORREF background = RGB(16, 24, 32);
    COLORREF text = RGB(220, 200, 40);
};

struct CPageWindow {
    explicit CPageWindow(CCallLog& log);

    const void* const* pTable;
    CCallLog& log;
    HWND hWnd = nullptr;
};

// IHostCommandItem: the menu item a user chose.
struct CHostCommandItem {
    CHostCommandItem(CCallLog& log, int nCommandId);

    const void* const* pTable;
    CCallLog& log;
    int nCommandId;
};

struct CChartCursor {
    explicit CChartCursor(CCallLog& log);

    const void* const* pTable;
    CCallLog& log;
    int nBar = 0;
};

// Everything one page is served by, and the context record handed to SetContext: the
// words the module must not read hold a marker, so that a wrong offset shows.
class CPageServices {
public:
    explicit CPageServices(CCallLog& log);
    CPageServices(const CPageServices&) = delete;
    CPageServices& operator=(const CPageServices&) = delete;

    void* Context() { return m_context.data(); }
    // The context with the word at this byte offset null, as a host that lacks that object.
    void* ContextWithout(std::size_t nByteOffset);
    // The context whose chart view holds no cursor.
    void* ContextWithoutCursor();

    CFormulaLineIndex lineIndex;
    CFormulaCatalog catalog;
    CFormulaManager manager;
    CFormulaContext formulas;
    CBarSeries bars;
    CColorScheme colors;
    CPageWindow window;
    CChartCursor cursor;

private:
    std::array<void*, 8> m_context;
    std::array<unsigned char, 96> m_chartView; // holds the cursor's address at byte 72
    std::array<void*, 8> m_partialContext;
    std::array<unsigned char, 96> m_chartViewWithoutCursor;
};

} // namespace devhost
