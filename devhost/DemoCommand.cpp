/*
 * Paints the sample chart and the module's page into one bitmap, saves it as a PNG and prints the
 * page's texts. What could stop the run is checked first: the picture's path, then the home, which
 * must be ready before the session starts. A bar to pin is pinned before any painting, so that the
 * picture and the printed texts both show it. The texts come from a second paint of the same
 * session, recorded instead of rasterised.
 */
#include "DemoCommand.h"

#include "Canvas.h"
#include "ChartLayout.h"
#include "ChartPainter.h"
#include "EmfRecords.h"
#include "HomeDirectory.h"
#include "PngFile.h"
#include "SampleRun.h"
#include "CallSlot.h"
#include "Slots.h"
#include "classlib/Win32Handles.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace devhost {

namespace {

// Code page 936 text as UTF-8, for the terminal.
std::string Utf8(const std::string& text) {
    // Windows converts between two code pages only by way of UTF-16. Each conversion is called
    // twice: first without a buffer for the length, then to fill a string of that length.
    const int nWide =
        ::MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(nWide), L'\0');
    ::MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), &wide[0], nWide);
    const int nBytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nWide, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(nBytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nWide, &utf8[0], nBytes, nullptr, nullptr);
    return utf8;
}

// Makes the picture's folder when it is missing, and says which folders it made.
void MakeFolderOf(const std::string& strPath) {
    // Either separator counts. A bare file name has no folder to make, as it goes into the current
    // one.
    const size_t nSlash = strPath.find_last_of("\\/");
    if (nSlash == std::string::npos)
        return;
    for (const std::string& strMade : MakeFolders(strPath.substr(0, nSlash)))
        std::fprintf(stderr, "devhost: made the folder %s for the picture\n", strMade.c_str());
}

// The picture may replace an earlier picture, never another file, such as an observer list.
bool MayWritePicture(const std::string& strPath) {
    const DWORD dwAttributes = ::GetFileAttributesA(strPath.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return true;
    // The folder test comes first, so HoldsPng is asked only about a file.
    if (!(dwAttributes & FILE_ATTRIBUTE_DIRECTORY) && HoldsPng(strPath))
        return true;
    std::fprintf(stderr,
                 "devhost: --out %s names a %s, not a PNG picture: nothing was written; name a "
                 "new file or an earlier picture\n",
                 strPath.c_str(), dwAttributes & FILE_ATTRIBUTE_DIRECTORY ? "folder" : "file");
    return false;
}

// The pin command's item, as the user finds it in the page's menu.
constexpr char kPinItemText[] = "设为对比K线";

// Has the page pin the bar as a user does: the cursor on the bar, the page's menu, its pin
// item. On a chart window, which the page's commands need and the picture does without.
void PinBar(CHostSession& session, const SOptions& options) {
    // Created without WS_VISIBLE, so the window never appears on the screen.
    const CWindowHandle chart(::CreateWindowExA(0, "STATIC", "chart", WS_POPUP, 0, 0, kChartWidth,
                                                kChartHeight, nullptr, nullptr, nullptr, nullptr));
    CPageServices& services = session.Services();
    CPluginHost& host = session.Host();
    services.window.hWnd = chart.Get();
    services.cursor.nBar = options.nPinnedBar;
    // The hook has to be in place before OnContextMenu, and it stands in for the user's click: it
    // looks for the pin item in the menu recorded last and executes the command with that item's
    // id.
    host.onTrackPageMenu = [&](void* pItems) {
        for (const SMenuItem& shown : host.menus.back().items) {
            if (shown.strText != kPinItemText)
                continue;
            CHostCommandItem item(session.Log(), static_cast<int>(shown.nId));
            CallSlot<void>(pItems, slot::kExecuteCommandItem, &item);
        }
    };
    session.OnContextMenu(0);
    host.onTrackPageMenu = nullptr;
    // The cursor returns to the bar the picture is for, and the window handle is cleared before
    // the chart window is destroyed at the end of the scope.
    services.cursor.nBar = options.nCursorBar;
    services.window.hWnd = nullptr;
}

} // namespace

int RunDemo(const SOptions& options) {
    if (!MayWritePicture(options.strOut))
        return 1;
    const CSampleRun run(options);
    if (!run.PrepareHome())
        return 1;
    const std::unique_ptr<CHostSession> pSession = run.StartSession();
    CHostSession& session = *pSession;
    // A negative bar means that none is to be pinned.
    if (options.nPinnedBar >= 0)
        PinBar(session, options);

    const CGdiObject<HFONT> font(CreateChartFont(options.nDpi));
    CCanvas canvas(kChartWidth, kChartHeight, font.Get());
    const RECT rcChart = canvas.Area();
    // The chart goes first, as the page is drawn on top of it.
    PaintChart(canvas.DC(), rcChart, run.Bars(), run.Index(),
               ChartViewFor(options.nCursorBar, kSampleBarCount, kChartWidth), options.nCursorBar,
               options.colors);
    // GDI may batch drawing calls, so the flush that follows has to come before the bitmap is read
    // for the PNG.
    session.Draw(canvas.DC());
    ::GdiFlush();
    // Made only now, so that a run that stopped earlier leaves no new folder behind.
    MakeFolderOf(options.strOut);
    if (!SavePng(canvas.Bitmap(), options.strOut)) {
        std::fprintf(stderr, "devhost: cannot write %s\n", options.strOut.c_str());
        return 1;
    }

    std::printf("cursor bar %d; page painted into %s; its texts, in the order drawn:\n",
                options.nCursorBar, options.strOut.c_str());
    const std::string kText = "text ";
    size_t nTexts = 0;
    for (const std::string& record : RecordPaint([&](HDC hDC) { session.Draw(hDC); }, font.Get())) {
        if (record.compare(0, kText.size(), kText) != 0)
            continue;
        // Texts past the limit are still counted for the closing line: with a limit of 5 and 8
        // texts, 5 are printed and 3 reported as more.
        if (++nTexts > options.nMostTexts)
            continue;
        // The first space after the position ends it; later ones belong to the text. "text 12,30
        // MA 5" gives "12,30" and "MA 5".
        const size_t nSpace = record.find(' ', kText.size());
        std::printf("%10s  %s\n", record.substr(kText.size(), nSpace - kText.size()).c_str(),
                    Utf8(record.substr(nSpace + 1)).c_str());
    }
    if (nTexts > options.nMostTexts)
        std::printf("... and %zu texts more (--all-texts lists every one)\n",
                    nTexts - options.nMostTexts);
    return 0;
}

} // namespace devhost
