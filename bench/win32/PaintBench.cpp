// An ordinary paint of 50 rows (no parse) into a memory DC, against the same GDI calls made
// directly with texts made beforehand: the fill, the header, and per row two TextOutA and
// one GetTextExtentPoint32A. Both run alternately in the same process, many rounds each;
// the table gives the medians and their ratio. Under Wine here, natively on Windows.
#include "devhost/CallSlot.h"
#include "devhost/HostObjects.h"
#include "devhost/PageHostObjects.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Rows 0 to 49 are drawn 20 pixels apart starting at y = 30, so the last one starts at 30 + 20 *
// 49 = 1010 and fits in the page's height of 1100.
constexpr int kRows = 50;
constexpr int kPaintsPerRound = 200;
// An odd count, so that the median is the time of one actual round.
constexpr int kRounds = 21;
constexpr RECT kPage = {0, 0, 600, 1100};

using GetPluginObjectFn = void*(__stdcall*)(int, int);

// The counter's ticks mean nothing by themselves; divided by the ticks per second they become
// seconds.
double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// The mean time of one paint in a round. A single paint is short beside the cost and jitter of
// reading the counter, so the two readings enclose the whole run of paints.
template <class Paint> double TimeRound(Paint&& paint) {
    LARGE_INTEGER from, to;
    ::QueryPerformanceCounter(&from);
    for (int i = 0; i < kPaintsPerRound; ++i)
        paint();
    ::QueryPerformanceCounter(&to);
    return Seconds(from, to) / kPaintsPerRound;
}

// Takes its own copy, so sorting leaves the caller's times in the order they were measured. The
// list must not be empty; with 21 times the result is element 10.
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

} // namespace

int main() {
    const std::string folder = Folder();
    HMODULE hModule = ::LoadLibraryA((folder + "Tarvimo.dll").c_str());
    if (!hModule) {
        std::fprintf(stderr, "cannot load Tarvimo.dll beside the benchmark\n");
        return 1;
    }
    // The step through void* keeps compilers from warning about a cast between unrelated function
    // types.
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
        // Binary mode, as text mode would turn each written \r\n into \r\r\n. The inner block
        // closes the file, and so flushes it, before the plug-in is started.
        std::ofstream file(home + "Settings\\observers.txt", std::ios::binary | std::ios::trunc);
        for (int i = 0; i < kRows; ++i) {
            // Row 0 becomes MA.MA0 and row 1 MA.MA1>=10. The same strings are kept in lines for
            // the direct GDI calls, so both subjects draw the same row texts.
            lines.push_back("MA.MA" + std::to_string(i) + (i % 2 ? ">=10" : ""));
            file << lines.back() << "\r\n";
        }
    }

    // Each of these objects is handed the ones before it, so the order of declaration matters:
    // they are destroyed in reverse, the log last.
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
    CallSlot<int>(pPlugin, 3, &host);
    CallSlot<void>(pPlugin, 4, 26000);
    // The provider turns up in the site's list only through the plug-in calls above; at() throws
    // if none has arrived, rather than going on with a bad pointer.
    void* pProvider = site.providers.at(0);
    void* pPage = CallSlot<void*>(pProvider, 2, 2018);
    CallSlot<void>(pPage, 1, pageServices.Context());
    CallSlot<void>(pPage, 2, kPage.left, kPage.top, kPage.right, kPage.bottom);

    HDC hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    // The negative height makes the bitmap top-down, with 32 bits a pixel.
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), kPage.right, -kPage.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    // The DC's first bitmap and font are kept and selected back at the end, since GDI objects must
    // not be deleted while a DC still holds them.
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
    HFONT hFont = ::CreateFontA(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0,
                                0, 0, "WenQuanYi Micro Hei");
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);

    CallSlot<void>(pPage, 3, hDC); // the first paint parses; the measured ones do not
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
    const auto paintPage = [&] { CallSlot<void>(pPage, 3, hDC); };

    std::vector<double> pageTimes, floorTimes;
    // One round of each in turn, so that a slow spell of the machine falls on both and hardly
    // moves the ratio.
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        pageTimes.push_back(TimeRound(paintPage));
        floorTimes.push_back(TimeRound(paintDirectly));
    }
    const double dPage = Median(pageTimes) * 1e9;
    const double dFloor = Median(floorTimes) * 1e9;
    std::printf("%-40s %14s %14s %8s\n", "cost / subject", "subject ns", "floor ns", "ratio");
    std::printf("%-40s %14.0f %14.0f %8.2f\n", "paint_50_rows/page", dPage, dFloor, dPage / dFloor);

    ::SelectObject(hDC, hOldFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hFont);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    // Page, provider and plug-in go in the reverse of the order they were obtained, and all before
    // FreeLibrary, because these calls run code inside the module.
    CallSlot<void>(pPage, 4);
    CallSlot<void>(pProvider, 3);
    CallSlot<void>(pPlugin, 5);
    ::FreeLibrary(hModule);
    ::DeleteFileA((home + "Settings\\observers.txt").c_str());
    ::RemoveDirectoryA((home + "Settings").c_str());
    ::RemoveDirectoryA(home.c_str());
    return 0;
}
