// The interfaces through which the host creates and drives corner pages.
#pragma once

#include "Generic.h"
#include "HostServices.h"

#include <windows.h>

// Declares the tables of __stdcall operations through which the host creates and drives corner
// pages. A provider makes a page in CreatePage for an interface id, and the page then gets its
// context and rectangle and draws through its own table. Further interfaces of an object are
// reached with QueryInterface and their ids. The order of declaration is the calling contract, so
// operations must not be reordered or inserted between others.
struct SCornerPageContext;

// Interface ids of a corner page and of its provider.
constexpr int kIdGoodsCornerPage = 2018;
constexpr int kIdWindowlessControl = 61;
constexpr int kIdCommandItemProvider = 3;
constexpr int kIdGoodsCornerPageProvider = 151;
constexpr int kIdGenericProperty = 84;

struct IGoodsCornerPage : IGeneric {
    virtual void __stdcall SetContext(SCornerPageContext* pContext) = 0;              // 1
    virtual void __stdcall SetRect(int nLeft, int nTop, int nRight, int nBottom) = 0; // 2
    virtual void __stdcall Draw(HDC hDC) = 0;                                         // 3
    virtual void __stdcall Release() = 0;                                             // 4
    virtual int __stdcall OnContextMenu(int nValue, int nUnused) = 0;                 // 5
    virtual void __stdcall Update() = 0;                                              // 6
    virtual void __stdcall Reset() = 0;                                               // 7
};

struct IWindowlessControl : IGeneric {
    virtual int __stdcall OnControlMessage(int n1, int n2, int n3, int n4, int n5) = 0; // 1
    virtual void __stdcall Refresh(int n1, int n2) = 0;                                 // 2
    virtual int __stdcall OnControlQuery(int n1, int n2, int n3) = 0;                   // 3
};

struct ICommandItemProvider : IGeneric {
    virtual void __stdcall PrepareCommandItems(int nValue) = 0;             // 1
    virtual void __stdcall UpdateCommandItem(int nValue) = 0;               // 2
    virtual void __stdcall ExecuteCommandItem(IHostCommandItem* pItem) = 0; // 3
};

// IGoodsCornerPageProvider continues this table at position 7, so an operation added at the end
// here would push SupportsClass to position 8.
struct IGoodsCornerPageProviderOld : IGeneric {
    virtual const char* __stdcall GetName(int nUnused) = 0;                // 1
    // The result is untyped and nothing adjusts it later, so it must be converted to the interface
    // asked for before it becomes void*.
    virtual void* __stdcall CreatePage(int nInterfaceId) = 0;              // 2
    virtual void __stdcall Release() = 0;                                  // 3
    virtual int __stdcall QueryPageOption(int nUnused1, int nUnused2) = 0; // 4
    // Returns the address it was given; a host that declares the operation as returning
    // the GUID by value calls it the same way.
    virtual GUID* __stdcall GetClassId(GUID* pClassId) = 0; // 5
    virtual int __stdcall IsPageAvailable() = 0;            // 6
};

// Single inheritance keeps one table: positions 0 to 6 are the base's, and a pointer to this
// interface also serves where the base is expected.
struct IGoodsCornerPageProvider : IGoodsCornerPageProviderOld {
    virtual int __stdcall SupportsClass(int nUnused, const GUID* pClass) = 0; // 7
};

struct IGenericProperty : IGeneric {
    virtual int __stdcall GetProperty(int nPropertyId) = 0; // 1
};
