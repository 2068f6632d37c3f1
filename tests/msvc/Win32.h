// The few Win32 types, constants and functions this host calls, declared here: no Windows
// SDK exists for this compiler's Microsoft target, and mingw-w64's headers do not build in
// that mode. Import libraries resolve the functions.
#pragma once

using BOOL = int;
using UINT = unsigned int;
using DWORD = unsigned long;
using BYTE = unsigned char;
using WPARAM = unsigned int;
using LPARAM = long;
using LRESULT = long;
using COLORREF = DWORD;
using UINT_PTR = unsigned int;

using HANDLE = void*;
using HMODULE = struct HINSTANCE__*;
using HINSTANCE = HMODULE;
using HWND = struct HWND__*;
using HMENU = struct HMENU__*;
using HDC = struct HDC__*;
using HGDIOBJ = void*;
using HFONT = struct HFONT__*;
using HENHMETAFILE = struct HENHMETAFILE__*;

// GDI takes right and bottom as just outside the rectangle, so the width is right - left.
struct RECT {
    long left;
    long top;
    long right;
    long bottom;
};

struct POINT {
    long x;
    long y;
};

struct SIZE {
    long cx;
    long cy;
};

// GetMessage and its kin fill this structure, so the order and sizes of its fields must stay as
// the system has them.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

using WNDPROC = LRESULT(__stdcall*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(__stdcall*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL(__stdcall*)(HWND, LPARAM);

// RegisterClassA reads this by layout. Fields left at zero mean no icon, cursor, background brush
// or menu; lpfnWndProc and lpszClassName must be set.
struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    void* hIcon;
    void* hCursor;
    void* hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

// Enhanced-metafile records, as far as the paint's records are read.
struct ENHMETARECORD {
    DWORD iType;
    // The size of the whole record in bytes, this header included, by which the next record is
    // found.
    DWORD nSize;
    // Stands for a variable number of parameters. Once iType is known, the record is cast to one
    // of the structures below, which begin with the same two fields.
    DWORD dParm[1];
};

struct EMRSETCOLOR { // EMR_SETBKCOLOR and EMR_SETTEXTCOLOR
    DWORD iType;
    DWORD nSize;
    COLORREF crColor;
};

struct EMRSETBKMODE {
    DWORD iType;
    DWORD nSize;
    // 1 is transparent, 2 is opaque.
    DWORD iMode;
};

// The fixed part of a text record; the characters and their spacings follow it in the same record.
struct EMREXTTEXTOUTW {
    DWORD iType;
    DWORD nSize;
    RECT rclBounds;
    DWORD iGraphicsMode;
    float exScale;
    float eyScale;
    // Where the text is placed, in logical units, read according to the text alignment in force.
    POINT ptlReference;
    // Counts UTF-16 units, not bytes; the string need not end in a zero.
    DWORD nChars;
    // A distance in bytes from the record's start, so it must be added to a byte pointer to the
    // record, not to a pointer to this structure.
    DWORD offString;
    DWORD fOptions;
    // The rectangle for clipping or filling. With kEtoOpaque in fOptions it is filled with the
    // background colour, even when nChars is 0.
    RECT rcl;
    DWORD offDx;
};

using ENHMFENUMPROC = int(__stdcall*)(HDC, void*, const ENHMETARECORD*, int, LPARAM);

namespace win32 {
// The system defines this as a negative number passed as a DWORD, so the cast wraps it to
// 0xFFFFFFF5.
constexpr DWORD kStdOutput = static_cast<DWORD>(-11);
constexpr DWORD kGenericRead = 0x80000000;
constexpr DWORD kGenericWrite = 0x40000000;
// Empties a file that exists already, while kOpenExisting fails if there is none.
constexpr DWORD kCreateAlways = 2;
constexpr DWORD kOpenExisting = 3;
constexpr UINT kCodePageUtf8 = 65001;
constexpr UINT kCodePage936 = 936;

constexpr DWORD kOverlappedWindow = 0x00CF0000;
constexpr DWORD kVisible = 0x10000000;
constexpr UINT kWmEraseBkgnd = 0x0014;
constexpr UINT kWmKeyDown = 0x0100;
constexpr UINT kWmCommand = 0x0111;
constexpr WPARAM kVkReturn = 0x0D;
constexpr WPARAM kVkHome = 0x24;
constexpr WPARAM kVkDown = 0x28;
constexpr UINT kTpmReturnCmd = 0x0100;
// Makes the item argument a zero-based place. Without it the menu calls take that argument as a
// command id.
constexpr UINT kMfByPosition = 0x0400;
constexpr UINT kMfSeparator = 0x0800;
constexpr UINT kGwOwner = 4;
// For list boxes with multiple selection: wParam tells whether to select, lParam is the item's
// index.
constexpr UINT kLbSetSel = 0x0185;
// The message carries no buffer size, so the buffer must hold the length given by kLbGetTextLen
// and one more byte for the closing zero.
constexpr UINT kLbGetText = 0x0189;
constexpr UINT kLbGetTextLen = 0x018A;
constexpr UINT kLbGetCount = 0x018B;
constexpr UINT kBmClick = 0x00F5;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

constexpr DWORD kEmrExtTextOutW = 84;
constexpr DWORD kEmrSetBkColor = 25;
constexpr DWORD kEmrSetTextColor = 24;
constexpr DWORD kEmrSetBkMode = 18;
// A header record opens an enhanced metafile and kEmrEof closes it, so both turn up in an
// enumeration though the page drew neither.
constexpr DWORD kEmrHeader = 1;
constexpr DWORD kEmrEof = 14;
constexpr DWORD kEmrSelectObject = 37;
constexpr DWORD kEmrExtCreateFontIndirectW = 82;
constexpr DWORD kEtoOpaque = 2;
} // namespace win32

constexpr UINT kClipboardText = 1; // CF_TEXT

extern "C" {

// kernel32
__declspec(dllimport) HANDLE __stdcall GetStdHandle(DWORD nStdHandle);
// Under __stdcall the callee removes the arguments, and on 32-bit x86 the linked name holds their
// size in bytes, so a parameter list of the wrong size does not link. pnWritten may be null only
// when pOverlapped is not.
__declspec(dllimport) BOOL __stdcall WriteFile(HANDLE hFile, const void* pBuffer, DWORD nBytes,
                                               DWORD* pnWritten, void* pOverlapped);
__declspec(dllimport) BOOL
    __stdcall ReadFile(HANDLE hFile, void* pBuffer, DWORD nBytes, DWORD* pnRead, void* pOverlapped);
// Failure gives the handle value -1, not null, so a null test does not catch it.
__declspec(dllimport) HANDLE
    __stdcall CreateFileA(const char* pszName, DWORD dwAccess, DWORD dwShare, void* pSecurity,
                          DWORD dwDisposition, DWORD dwFlags, HANDLE hTemplate);
__declspec(dllimport) BOOL __stdcall CloseHandle(HANDLE hObject);
__declspec(dllimport) BOOL __stdcall DeleteFileA(const char* pszName);
__declspec(dllimport) BOOL __stdcall CreateDirectoryA(const char* pszName, void* pSecurity);
// Removes only an empty directory, so its files must be deleted first.
__declspec(dllimport) BOOL __stdcall RemoveDirectoryA(const char* pszName);
// The path it writes ends in a backslash, so a file name can be appended directly.
__declspec(dllimport) DWORD __stdcall GetTempPathA(DWORD nSize, char* pszBuffer);
__declspec(dllimport) DWORD __stdcall GetCurrentProcessId();
__declspec(dllimport) DWORD __stdcall GetCurrentThreadId();
// With noreturn, a function that ends in this call, as _purecall does, needs no return value after
// it.
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(UINT nExitCode);
__declspec(dllimport) char* __stdcall GetCommandLineA();
__declspec(dllimport) HMODULE __stdcall LoadLibraryA(const char* pszName);
// The result must be cast to the exact signature and calling convention of the export, as nothing
// checks them.
__declspec(dllimport) void* __stdcall GetProcAddress(HMODULE hModule, const char* pszName);
__declspec(dllimport) BOOL __stdcall FreeLibrary(HMODULE hModule);
__declspec(dllimport) HMODULE __stdcall GetModuleHandleA(const char* pszName);
__declspec(dllimport) void* __stdcall GlobalLock(HANDLE hMemory);
__declspec(dllimport) BOOL __stdcall GlobalUnlock(HANDLE hMemory);
// An nBytes of -1 reads up to the closing zero and counts it in the result; an nChars of 0 only
// gives the size needed.
__declspec(dllimport) int __stdcall MultiByteToWideChar(UINT nCodePage, DWORD dwFlags,
                                                        const char* psz, int nBytes, wchar_t* pwsz,
                                                        int nChars);
// For UTF-8 output pszDefault and pbUsedDefault must both be null, or the call fails.
__declspec(dllimport) int __stdcall WideCharToMultiByte(UINT nCodePage, DWORD dwFlags,
                                                        const wchar_t* pwsz, int nChars, char* psz,
                                                        int nBytes, const char* pszDefault,
                                                        BOOL* pbUsedDefault);

// user32
__declspec(dllimport) unsigned short __stdcall RegisterClassA(const WNDCLASSA* pClass);
__declspec(dllimport) BOOL __stdcall UnregisterClassA(const char* pszClass, HINSTANCE hInstance);
__declspec(dllimport) HWND
    __stdcall CreateWindowExA(DWORD dwExStyle, const char* pszClass, const char* pszTitle,
                              DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hParent,
                              HMENU hMenu, HINSTANCE hInstance, void* pParam);
__declspec(dllimport) BOOL __stdcall DestroyWindow(HWND hWnd);
__declspec(dllimport) BOOL __stdcall OpenClipboard(HWND hOwner);
__declspec(dllimport) BOOL __stdcall CloseClipboard();
// The clipboard keeps ownership of the handle: lock it to read it, do not free it, and finish
// before CloseClipboard.
__declspec(dllimport) HANDLE __stdcall GetClipboardData(UINT nFormat);
__declspec(dllimport) LRESULT
    __stdcall DefWindowProcA(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
__declspec(dllimport) BOOL __stdcall GetUpdateRect(HWND hWnd, RECT* pRect, BOOL bErase);
// Sends the paint message straight to the window procedure, past the queue, and does nothing if no
// part needs painting.
__declspec(dllimport) BOOL __stdcall UpdateWindow(HWND hWnd);
__declspec(dllimport) UINT_PTR
    __stdcall SetTimer(HWND hWnd, UINT_PTR nId, UINT nElapse, TIMERPROC pfn);
__declspec(dllimport) BOOL __stdcall KillTimer(HWND hWnd, UINT_PTR nId);
// Returns once the message is queued, whereas SendMessageA waits until the window procedure has
// handled it.
__declspec(dllimport) BOOL
    __stdcall PostMessageA(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
__declspec(dllimport) LRESULT
    __stdcall SendMessageA(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
__declspec(dllimport) BOOL __stdcall TrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y,
                                                    int nReserved, HWND hWnd, const RECT* pRect);
__declspec(dllimport) BOOL __stdcall EndMenu();
__declspec(dllimport) BOOL __stdcall IsMenu(HMENU hMenu);
__declspec(dllimport) HMENU __stdcall CreatePopupMenu();
// Destroys the submenus as well.
__declspec(dllimport) BOOL __stdcall DestroyMenu(HMENU hMenu);
__declspec(dllimport) BOOL
    __stdcall AppendMenuA(HMENU hMenu, UINT nFlags, UINT_PTR nId, const char* pszItem);
__declspec(dllimport) int __stdcall GetMenuItemCount(HMENU hMenu);
// Gives -1, as a UINT, for an item that opens a submenu.
__declspec(dllimport) UINT __stdcall GetMenuItemID(HMENU hMenu, int nPos);
__declspec(dllimport) UINT __stdcall GetMenuState(HMENU hMenu, UINT nId, UINT nFlags);
__declspec(dllimport) int __stdcall GetMenuStringA(HMENU hMenu, UINT nId, char* pszText, int nMax,
                                                   UINT nFlags);
// The callback returns nonzero to go on to the next window and zero to stop.
__declspec(dllimport) BOOL
    __stdcall EnumThreadWindows(DWORD dwThread, WNDENUMPROC pfn, LPARAM lParam);
__declspec(dllimport) int __stdcall GetClassNameA(HWND hWnd, char* pszClass, int nMax);
__declspec(dllimport) int __stdcall GetWindowTextA(HWND hWnd, char* pszText, int nMax);
__declspec(dllimport) BOOL __stdcall IsWindowVisible(HWND hWnd);
__declspec(dllimport) BOOL __stdcall IsWindow(HWND hWnd);
__declspec(dllimport) HWND __stdcall GetWindow(HWND hWnd, UINT nCommand);
__declspec(dllimport) HWND __stdcall GetDlgItem(HWND hDlg, int nId);

// gdi32
__declspec(dllimport) HDC
    __stdcall CreateEnhMetaFileA(HDC hRef, const char* pszFile, const RECT* pFrame,
                                 const char* pszDescription);
// Ends the recording and uses up the DC; the metafile handle it returns must be released with
// DeleteEnhMetaFile.
__declspec(dllimport) HENHMETAFILE __stdcall CloseEnhMetaFile(HDC hDC);
__declspec(dllimport) BOOL __stdcall EnumEnhMetaFile(HDC hDC, HENHMETAFILE hMeta, ENHMFENUMPROC pfn,
                                                     void* pData, const RECT* pRect);
__declspec(dllimport) BOOL __stdcall DeleteEnhMetaFile(HENHMETAFILE hMeta);
__declspec(dllimport) HDC __stdcall CreateCompatibleDC(HDC hDC);
__declspec(dllimport) BOOL __stdcall DeleteDC(HDC hDC);
__declspec(dllimport) HFONT
    __stdcall CreateFontA(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                          DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD nCharSet,
                          DWORD nOutPrecision, DWORD nClipPrecision, DWORD nQuality,
                          DWORD nPitchAndFamily, const char* pszFace);
// Returns the object that was selected before, which should be put back before the new one is
// deleted.
__declspec(dllimport) HGDIOBJ __stdcall SelectObject(HDC hDC, HGDIOBJ hObject);
__declspec(dllimport) BOOL __stdcall DeleteObject(HGDIOBJ hObject);
// nBytes counts bytes, so a Chinese character in code page 936 counts as two.
__declspec(dllimport) BOOL
    __stdcall GetTextExtentPoint32A(HDC hDC, const char* pszText, int nBytes, SIZE* pSize);

} // extern "C"
