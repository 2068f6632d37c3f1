// The module's costs that need Windows, each against its floor in the same process, with
// medians of several rounds: an ordinary paint of 50 rows (no parse) into a memory DC
// against the same GDI calls made directly with texts made beforehand (the fill, the
// header, and per row two TextOutA and one GetTextExtentPoint32A); and the editor's paste
// of distinct lines against the list-box messages it must send. Under Wine here, natively
// on Windows.
#include "devhost/BoundedWait.h"
#include "devhost/CallSlot.h"
#include "devhost/Slots.h"
#include "devhost/Clipboard.h"
#include "devhost/HostObjects.h"
#include "devhost/PageHostObjects.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 50;
constexpr int kPaintsPerRound = 200;
constexpr int kRounds = 21;
constexpr RECT kPage = {0, 0, 600, 1100};

using GetPluginObjectFn = void*(__stdcall*)(int, int);

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

template <class Paint> double TimeRound(Paint&& paint) {
    LARGE_INTEGER from, to;
    ::QueryPerformanceCounter(&from);
    for (int i = 0; i < kPaintsPerRound; ++i)
        paint();
    ::QueryPerformanceCounter(&to);
    return Seconds(from, to) / kPaintsPerRound;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string Folder() {
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string strPath(szPath);
    return strPath.substr(0, strPath.find_last_of('\\') + 1);
}

std::vector<std::string> PasteLines(int nLines) {
    std::vector<std::string> lines;
    for (int i = 0; i < nLines; ++i)
        lines.push_back("LINE." + std::to_string(100000 + i) + ">=" + std::to_string(i % 97));
    return lines;
}

void PutOnClipboard(const std::vector<std::string>& lines) {
    std::wstring text;
    for (const std::string& line : lines)
        text += std::wstring(line.begin(), line.end()) + L"\r\n";
    devhost::SetClipboardText(text);
}

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam) {
    wchar_t szClass[16] = {};
    ::GetClassNameW(hWnd, szClass, 16);
    if (std::wstring(szClass) != L"#32770" || !::IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

void Fail(const char* pszWhat) {
    std::fprintf(stderr, "module_bench: %s\n", pszWhat);
    std::fflush(stderr);
    ::ExitProcess(1);
}

// The editor's paste of nLines distinct lines into its empty list box, clicked from a
// second thread as a user would, timed from the click to the handler's return.
double MedianPaste(void* pPage, int nLines, devhost::CCallLog& log) {
    PutOnClipboard(PasteLines(nLines));
    std::vector<double> times;
    const DWORD dwThread = ::GetCurrentThreadId();
    for (int nRound = 0; nRound < 3; ++nRound) {
        double dSeconds = 0;
        devhost::CBoundedThread user([&] {
            // The editor this thread's command opens, not a window of another program.
            HWND hDlg = nullptr;
            if (!devhost::WaitUntil([&] {
                    ::EnumThreadWindows(dwThread, &FindDialog, reinterpret_cast<LPARAM>(&hDlg));
                    return hDlg != nullptr;
                }))
                Fail("the editor did not appear");
            LARGE_INTEGER from, to;
            ::QueryPerformanceCounter(&from);
            if (!devhost::SendWithin(::GetDlgItem(hDlg, 2003), BM_CLICK, 0, 0, nullptr, 60000))
                Fail("the paste did not end within a minute");
            ::QueryPerformanceCounter(&to);
            dSeconds = Seconds(from, to);
            ::PostMessageA(::GetDlgItem(hDlg, 2), BM_CLICK, 0, 0);
        });
        devhost::CHostCommandItem item(log, 32771);
        CallSlot<void>(CallSlot<void*>(pPage, slot::kQueryInterface, 3), slot::kExecuteCommandItem,
                       &item);
        if (!user.Join())
            Fail("the user's thread did not end");
        times.push_back(dSeconds);
    }
    return Median(times);
}

// The list-box messages the paste must send: a case-blind search of the whole box, then
// the append, for each line, to a box of the editor's own style.
double MedianListBoxMessages(HWND hParent, int nLines) {
    const std::vector<std::string> lines = PasteLines(nLines);
    std::vector<double> times;
    for (int nRound = 0; nRound < 3; ++nRound) {
        HWND hList = ::CreateWindowExA(0, "LISTBOX", "",
                                       WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                           LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL,
                                       0, 0, 300, 200, hParent, nullptr, nullptr, nullptr);
        LARGE_INTEGER from, to;
        ::QueryPerformanceCounter(&from);
        for (const std::string& line : lines) {
            const LPARAM lText = reinterpret_cast<LPARAM>(line.c_str());
            if (::SendMessageA(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lText) == LB_ERR)
                ::SendMessageA(hList, LB_ADDSTRING, 0, lText);
        }
        ::QueryPerformanceCounter(&to);
        times.push_back(Seconds(from, to));
        ::DestroyWindow(hList);
    }
    return Median(times);
}

} // namespace

int main() {
    const std::string folder = Folder();
    HMODULE hModule = ::LoadLibraryA((folder + "Tarvimo.dll").c_str());
    if (!hModule) {
        std::fprintf(stderr, "cannot load Tarvimo.dll beside the benchmark\n");
        return 1;
    }
    auto pfnGetObject = reinterpret_cast<GetPluginObjectFn>(
        reinterpret_cast<void*>(::GetProcAddress(hModule, "DllGetPluginObject2017")));

    // A home with an observer file of kRows resolved lines, half with a condition.
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    const std::string home = std::string(szTemp) + "tarvimo-paint-bench\\";
    ::CreateDirectoryA(home.c_str(), nullptr);
    ::CreateDirectoryA((home + "Settings").c_str(), nullptr);
    std::vector<std::string> lines;
    {
        std::ofstream file(home + "Settings\\observers.txt", std::ios::binary | std::ios::trunc);
        for (int i = 0; i < kRows; ++i) {
            lines.push_back("MA.MA" + std::to_string(i) + (i % 2 ? ">=10" : ""));
            file << lines.back() << "\r\n";
        }
    }

    devhost::CCallLog log;
    devhost::CCornerPageSite site(log);
    devhost::CHostServices services(log, site);
    devhost::CPluginHost host(log, services, home);
    devhost::CPageServices pageServices(log);
    for (int i = 0; i < kRows; ++i)
        pageServices.lineIndex.lines["MA.MA" + std::to_string(i)] = i;
    pageServices.cursor.nBar = 300;
    pageServices.bars.date = [](int) { return 20240105u; };
    pageServices.bars.time = [](int) { return 930u; };
    pageServices.bars.value = [](int nBar, int nLine) { return nBar * 0.01f + nLine; };

    void* pPlugin = pfnGetObject(1, 1);
    CallSlot<int>(pPlugin, slot::kInitialize, &host);
    CallSlot<void>(pPlugin, slot::kOnNotify, 26000);
    void* pProvider = site.providers.at(0);
    void* pPage = CallSlot<void*>(pProvider, slot::kCreatePage, 2018);
    CallSlot<void>(pPage, slot::kSetContext, pageServices.Context());
    CallSlot<void>(pPage, slot::kSetRect, kPage.left, kPage.top, kPage.right, kPage.bottom);

    HDC hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), kPage.right, -kPage.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
    HFONT hFont = ::CreateFontA(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0,
                                0, 0, "WenQuanYi Micro Hei");
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);

    CallSlot<void>(pPage, slot::kDraw, hDC); // the first paint parses; the measured ones do not
    log.SetRecording(false);

    std::vector<std::string> values;
    for (int i = 0; i < kRows; ++i)
        values.push_back(std::to_string(i) + ".030" + (i % 2 ? "   OK" : ""));
    const std::string header = "20240105 00000930";
    const auto paintDirectly = [&] {
        ::SetBkColor(hDC, RGB(16, 24, 32));
        ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &kPage, nullptr, 0, nullptr);
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, RGB(220, 200, 40));
        ::TextOutA(hDC, 10, 10, header.c_str(), static_cast<int>(header.size()));
        for (int i = 0; i < kRows; ++i) {
            const std::string& line = lines[static_cast<size_t>(i)];
            ::TextOutA(hDC, 10, 30 + 20 * i, line.c_str(), static_cast<int>(line.size()));
            SIZE size;
            ::GetTextExtentPoint32A(hDC, line.c_str(), static_cast<int>(line.size()), &size);
            const std::string& value = values[static_cast<size_t>(i)];
            ::TextOutA(hDC, 10 + std::max<int>(size.cx + 20, 150), 30 + 20 * i, value.c_str(),
                       static_cast<int>(value.size()));
        }
    };
    const auto paintPage = [&] { CallSlot<void>(pPage, slot::kDraw, hDC); };

    std::vector<double> pageTimes, floorTimes;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        pageTimes.push_back(TimeRound(paintPage));
        floorTimes.push_back(TimeRound(paintDirectly));
    }
    const double dPage = Median(pageTimes) * 1e9;
    const double dFloor = Median(floorTimes) * 1e9;
    std::printf("%-40s %14s %14s %8s\n", "cost / subject", "subject ns", "floor ns", "ratio");
    std::printf("%-40s %14.0f %14.0f %8.2f\n", "paint_50_rows/page", dPage, dFloor, dPage / dFloor);

    // Visible, as the chart is: a visible list box redraws its scroll bar as lines arrive.
    HWND hChart = ::CreateWindowExA(0, "STATIC", "chart", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                    400, 300, nullptr, nullptr, nullptr, nullptr);
    pageServices.window.hWnd = hChart;
    for (int nLines : {1000, 5000}) {
        const double dPaste = MedianPaste(pPage, nLines, log) * 1e9;
        const double dMessages = MedianListBoxMessages(hChart, nLines) * 1e9;
        char szName[64];
        std::snprintf(szName, sizeof szName, "paste_%d_lines/page", nLines);
        std::printf("%-40s %14.0f %14.0f %8.2f\n", szName, dPaste, dMessages, dPaste / dMessages);
    }
    ::DestroyWindow(hChart);

    ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hFont);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    CallSlot<void>(pPage, slot::kPageRelease);
    CallSlot<void>(pProvider, slot::kProviderRelease);
    CallSlot<void>(pPlugin, slot::kPluginRelease);
    ::FreeLibrary(hModule);
    ::DeleteFileA((home + "Settings\\observers.txt").c_str());
    ::RemoveDirectoryA((home + "Settings").c_str());
    ::RemoveDirectoryA(home.c_str());
    return 0;
}
