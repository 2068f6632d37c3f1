// The host's objects as the module calls them. Only the positions the module uses are
// named; the others keep the table's layout and are never called.
#pragma once

#include "Generic.h"

#include <windows.h>

// Describes the host's objects as tables of __stdcall operations, so that a call through these
// types lands on the right entry of an object the host built. QueryService of IPluginHost leads to
// IHostServices, whose GetExtensionSite gives the site that takes a provider. On the formula side,
// IFormulaContext leads to the manager, and the manager to the line index and the catalog. The two
// provider types are only declared ahead, which is enough for pointers, because
// CornerPageInterfaces.h includes this header.
struct ICommandItemProvider;
struct IGoodsCornerPageProvider;

// The inherited QueryInterface is position 0, so two placeholders bring RegisterProvider to
// position 3, byte 12 of a table of 4-byte pointers.
struct ICornerPageSite : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    // The protocol counts no references, so passing the pointer does not by itself keep the
    // provider alive.
    virtual int __stdcall RegisterProvider(IGoodsCornerPageProvider* pProvider) = 0; // 3
};

struct IHostServices : IGeneric {
    // 27, 2023: the corner-page site of the K-line chart.
    virtual ICornerPageSite* __stdcall GetExtensionSite(int nKind, int nId) = 0; // 1
};

// The service of QueryService that answers IHostServices.
constexpr int kServiceHost = 100;

// IPlugin::Initialize receives this interface, and the services are reached from it.
struct IPluginHost : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    // pItems must point to the ICommandItemProvider part of the object, not to its main interface:
    // the two have different tables, and only the former has the item operations at positions 1 to
    // 3.
    virtual int __stdcall TrackPageMenu(int nValue, HINSTANCE hInstance, HMENU hMenu, int nZero1,
                                        int nZero2, ICommandItemProvider* pItems) = 0; // 5
    virtual void __stdcall Reserved6() = 0;
    // The caller supplies the buffer and states its size here, unlike GetFormulaName and
    // PickIndicator, which rely on a size fixed by agreement.
    virtual int __stdcall GetHomeDirectory(char* pszBuffer, int cchMax) = 0; // 7
    virtual void __stdcall Reserved8() = 0;
    // The pointer comes back untyped through ppService, so the caller must pair the id with the
    // right interface itself: kServiceHost goes with IHostServices.
    virtual int __stdcall QueryService(int nServiceId, void** ppService) = 0; // 9
};

// Handle of one of the host's formulas; 0 when a line name is not found.
using HFORMULA = void*;

// FindLine gives two results: the formula's handle as its return value and the line's index
// through the pointer.
struct IFormulaLineIndex : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    // *pnLineIndex is -1 on entry and receives the line's index, -1 when not found.
    // nFlags: kFindLineFlags.
    virtual HFORMULA __stdcall FindLine(const char* pszName, int* pnLineIndex,
                                        int nFlags) = 0; // 10
};

// The flags the module passes to FindLine.
constexpr int kFindLineFlags = 2;

// The 25 placeholders put GetFormulaName at position 26, byte 26 * 4 = 104 of the table. With one
// fewer, the call would enter the operation before it, and since a __stdcall callee removes its
// own arguments, a different argument list would also unbalance the stack.
struct IFormulaCatalog : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    virtual void __stdcall Reserved11() = 0;
    virtual void __stdcall Reserved12() = 0;
    virtual void __stdcall Reserved13() = 0;
    virtual void __stdcall Reserved14() = 0;
    virtual void __stdcall Reserved15() = 0;
    virtual void __stdcall Reserved16() = 0;
    virtual void __stdcall Reserved17() = 0;
    virtual void __stdcall Reserved18() = 0;
    virtual void __stdcall Reserved19() = 0;
    virtual void __stdcall Reserved20() = 0;
    virtual void __stdcall Reserved21() = 0;
    virtual void __stdcall Reserved22() = 0;
    virtual void __stdcall Reserved23() = 0;
    virtual void __stdcall Reserved24() = 0;
    virtual void __stdcall Reserved25() = 0;
    // pszBuffer has room for 512 bytes.
    virtual int __stdcall GetFormulaName(HFORMULA hFormula, char* pszBuffer) = 0; // 26
};

// The placeholders stand in two runs, positions 1 to 4 and 7 to 10, and both must keep their
// length for PickIndicator to stay at 11.
struct IFormulaManager : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    // A handle found through this index is the kind that GetFormulaName of the catalog takes.
    virtual IFormulaLineIndex* __stdcall GetLineIndex() = 0; // 5
    virtual IFormulaCatalog* __stdcall GetCatalog() = 0;     // 6
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    // pszBuffer has room for 256 bytes; non-zero when a line was chosen.
    virtual int __stdcall PickIndicator(HWND hOwner, char* pszBuffer) = 0; // 11
};

struct IFormulaContext : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    // The helper of the same name in CornerPageContext.h checks the context pointer but passes
    // this result on as it is, so a null from here reaches its caller.
    virtual IFormulaManager* __stdcall GetFormulaManager() = 0; // 6
};

// A bar number made by BarOfItem may lie outside the series: cursor bar 100 with offset 3 gives
// 97, but cursor bar 2 with offset 5 gives -3.
struct IBarSeries : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual unsigned __stdcall GetBarDate(int nBar) = 0; // 3
    virtual unsigned __stdcall GetBarTime(int nBar) = 0; // 4
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    virtual void __stdcall Reserved11() = 0;
    // The result comes back in the x87 register whether the host declares it float or
    // double; the module keeps it as a float.
    virtual float __stdcall GetLineValue(int nBar, int nLineIndex) = 0; // 12
};

struct IColorScheme : IGeneric {
    // 1 the background, 0 the text.
    virtual COLORREF __stdcall GetColor(int nRole) = 0; // 1
};

struct IPageWindow : IGeneric {
    virtual HWND __stdcall GetHwnd() = 0; // 1
};

// GetChartCursor obtains this pointer by copying a word out of the chart view, not through
// QueryInterface. A wrong offset there would therefore appear as a call through a bad table here,
// not as a null.
struct IChartCursor : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    virtual void __stdcall Reserved11() = 0;
    virtual int __stdcall GetCursorBar() = 0; // 12
};

// ExecuteCommandItem receives the chosen item as this interface, and GetCommandId is the one
// operation named for telling items apart.
struct IHostCommandItem : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    virtual void __stdcall Reserved11() = 0;
    virtual void __stdcall Reserved12() = 0;
    virtual void __stdcall Reserved13() = 0;
    virtual void __stdcall Reserved14() = 0;
    virtual void __stdcall Reserved15() = 0;
    virtual void __stdcall Reserved16() = 0;
    virtual void __stdcall Reserved17() = 0;
    virtual void __stdcall Reserved18() = 0;
    virtual void __stdcall Reserved19() = 0;
    virtual void __stdcall Reserved20() = 0;
    virtual void __stdcall Reserved21() = 0;
    virtual void __stdcall Reserved22() = 0;
    virtual void __stdcall Reserved23() = 0;
    virtual void __stdcall Reserved24() = 0;
    virtual void __stdcall Reserved25() = 0;
    // The number counts the inherited QueryInterface as 0 and the 25 placeholders as 1 to 25.
    virtual int __stdcall GetCommandId() = 0; // 26
};
