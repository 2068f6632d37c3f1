// The module's costs that need Windows, each against its floor in the same process, with
// the least of several rounds taken in turn with the floor's, under Wine here and natively
// on Windows:
// - an ordinary paint of 50 rows (no parse) into a memory DC, against the same GDI calls
//   made directly with texts made beforehand (the fill, the header, and per row two
//   TextOutA and one GetTextExtentPoint32A);
// - a paint of a page of 100,000 lines whose last 50 rows lie in the DC's clip box, against
//   the paint of a page of those 50 rows with the same clip box;
// - a paint of 50 rows one of which is a line of 50 MB, against the paint of 50 ordinary
//   rows;
// - a paint of 50 rows with a bar pinned, against the same GDI calls made directly (per
//   row three TextOutA and two GetTextExtentPoint32A, the value's measured for the
//   difference's place);
// - a paint of 50 rows whose lines have their formats from a format file, against the same
//   GDI calls made directly with the texts in those formats, made beforehand (each floor
//   of GDI calls is first recorded beside the page's paint: the same texts at the same
//   places, or the benchmark fails);
// - the copy of 10,000 rows to the clipboard, against putting the same text there alone;
// - the editor's paste and delete, clicked as a user would, against the list-box messages
//   they sent when each pasted line was searched for in the box, once with the box
//   redrawing after each line and once with its redrawing held off for the whole run;
// - the editor's paste of 20,000 distinct lines against its paste of 2,000, and against
//   the bare appends of the same 20,000 lines; and its paste of those lines into a list that
//   holds them against their paste into one that does not.
#include "BenchClock.h"
#include "EditorBench.h"
#include "devhost/CallSlot.h"
#include "tests/win32/PageCommandIds.h"
#include "devhost/Canvas.h"
#include "devhost/Clipboard.h"
#include "devhost/EmfRecords.h"
#include "devhost/HostObjects.h"
#include "devhost/PageHostObjects.h"
#include "devhost/Slots.h"
#include "classlib/ClipboardPut.h"
#include "classlib/Win32Handles.h"
#include "page/PageRows.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 50;
constexpr int kLongList = 100000;
constexpr size_t kLongLine = 50u << 20;
constexpr int kPaintsPerRound = 200;
constexpr int kPaintRounds = 21;
constexpr int kEditorRounds = 3;
// A delete takes some 10 ms, where Wine's own jitter is a few ms: more rounds steady the
// least.
constexpr int kDeleteRounds = 15;
constexpr RECT kPage = {0, 0, 600, 1100};
// The page's places in the bench font, which fits the least pitch.
constexpr SPageFrame kFrame = {kPage.left, kPage.top, kLeastPitch, 1LL << 62};
constexpr int kRowPitch = kFrame.nPitch;

using GetPluginObjectFn = void*(__stdcall*)(int, int);

std::string Folder() {
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string strPath(szPath);
    return strPath.substr(0, strPath.find_last_of('\\') + 1);
}

// Observer lines of resolved names, half with a condition.
BenchLines PaintLines(int nLines) {
    BenchLines lines;
    for (int i = 0; i < nLines; ++i)
        lines.push_back("MA.MA" + std::to_string(i % kRows) + (i % 2 ? ">=10" : ""));
    return lines;
}

// The ordinary rows with the middle one a line of kLongLine bytes, of characters of one and
// two bytes.
BenchLines LinesWithALongOne() {
    BenchLines lines = PaintLines(kRows);
    std::string& line = lines[kRows / 2];
    line.reserve(kLongLine);
    while (line.size() < kLongLine)
        line += "中文@a丂牛1，";
    return lines;
}

BenchLines PasteLines(int nLines) {
    BenchLines lines;
    for (int i = 0; i < nLines; ++i)
        lines.push_back("LINE." + std::to_string(100000 + i) + ">=" + std::to_string(i % 97));
    return lines;
}

BenchLines Concat(BenchLines a, const BenchLines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

BenchLines EveryOther(const BenchLines& lines) {
    BenchLines half;
    for (size_t i = 0; i < lines.size(); i += 2)
        half.push_back(lines[i]);
    return half;
}

void PutOnClipboard(const BenchLines& lines) {
    std::wstring text;
    for (const std::string& line : lines)
        text += std::wstring(line.begin(), line.end()) + L"\r\n";
    devhost::SetClipboardText(text);
}

// The plug-in loaded, its provider made and a home whose observer file each new page reads.
class CBenchModule {
public:
    CBenchModule()
        : m_site(m_log), m_services(m_log, m_site), m_home(Home()),
          m_host(m_log, m_services, m_home), m_pageServices(m_log) {
        m_hModule = ::LoadLibraryA((Folder() + "Tarvimo.dll").c_str());
        if (!m_hModule)
            Fail("cannot load Tarvimo.dll beside the benchmark");
        auto pfnGetObject = reinterpret_cast<GetPluginObjectFn>(
            reinterpret_cast<void*>(::GetProcAddress(m_hModule, "DllGetPluginObject2017")));
        for (int i = 0; i < kRows; ++i)
            m_pageServices.lineIndex.lines["MA.MA" + std::to_string(i)] = i;
        m_pageServices.cursor.nBar = 300;
        m_pageServices.bars.date = [](int) { return 20240105u; };
        m_pageServices.bars.time = [](int) { return 930u; };
        m_pageServices.bars.value = [](int nBar, int nLine) { return nBar * 0.01f + nLine; };
        m_pPlugin = pfnGetObject(1, 1);
        CallSlot<int>(m_pPlugin, slot::kInitialize, &m_host);
        CallSlot<void>(m_pPlugin, slot::kOnNotify, 26000);
        m_pProvider = m_site.providers.at(0);
    }
    ~CBenchModule() {
        for (void* pPage : m_pages)
            CallSlot<void>(pPage, slot::kPageRelease);
        CallSlot<void>(m_pProvider, slot::kProviderRelease);
        CallSlot<void>(m_pPlugin, slot::kPluginRelease);
        ::FreeLibrary(m_hModule);
        ::DeleteFileA(ObserverFile().c_str());
        ::DeleteFileA(FormatFile().c_str());
        ::RemoveDirectoryA((m_home + "Settings").c_str());
        ::RemoveDirectoryA(m_home.c_str());
    }
    CBenchModule(const CBenchModule&) = delete;
    CBenchModule& operator=(const CBenchModule&) = delete;

    // A page on these lines with the page rectangle moved up by nRaise pixels, parsed by a
    // first paint into hDC; released with the module.
    void* Page(const BenchLines& lines, HDC hDC, int nRaise = 0) {
        {
            std::ofstream file(ObserverFile(), std::ios::binary | std::ios::trunc);
            for (const std::string& line : lines)
                file << line << "\r\n";
        }
        void* pPage = CallSlot<void*>(m_pProvider, slot::kCreatePage, 2018);
        m_pages.push_back(pPage);
        CallSlot<void>(pPage, slot::kSetContext, m_pageServices.Context());
        CallSlot<void>(pPage, slot::kSetRect, kPage.left, kPage.top - nRaise, kPage.right,
                       kPage.bottom);
        CallSlot<void>(pPage, slot::kDraw, hDC);
        m_log.Clear();
        return pPage;
    }

    // A page as Page makes it, which reads these format rules when it is made; the pages
    // made after it read none.
    void* PageWithRules(const BenchLines& lines, const std::string& rules, HDC hDC) {
        {
            std::ofstream file(FormatFile(), std::ios::binary | std::ios::trunc);
            file << rules;
        }
        void* pPage = Page(lines, hDC);
        ::DeleteFileA(FormatFile().c_str());
        return pPage;
    }

    // The page's command, as its menu item chosen with the cursor at nBar.
    void Command(void* pPage, int nCommand, int nBar) {
        const int nCursor = m_pageServices.cursor.nBar;
        m_pageServices.cursor.nBar = nBar;
        devhost::CHostCommandItem item(m_log, nCommand);
        CallSlot<void>(CallSlot<void*>(pPage, slot::kQueryInterface, 3), slot::kExecuteCommandItem,
                       &item);
        m_pageServices.cursor.nBar = nCursor;
    }

    devhost::CCallLog& Log() { return m_log; }
    HMODULE Handle() const { return m_hModule; }
    void SetChartWindow(HWND hWnd) { m_pageServices.window.hWnd = hWnd; }
    void Record(bool bRecording) { m_log.SetRecording(bRecording); }
    // The values the host answers, by bar and line index.
    std::function<float(int, int)>& Values() { return m_pageServices.bars.value; }

private:
    static std::string Home() {
        char szTemp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, szTemp);
        const std::string home = std::string(szTemp) + "tarvimo-module-bench\\";
        ::CreateDirectoryA(home.c_str(), nullptr);
        ::CreateDirectoryA((home + "Settings").c_str(), nullptr);
        return home;
    }
    std::string ObserverFile() const { return m_home + "Settings\\observers.txt"; }
    std::string FormatFile() const { return m_home + "Settings\\observers-format.txt"; }

    devhost::CCallLog m_log;
    devhost::CCornerPageSite m_site;
    devhost::CHostServices m_services;
    std::string m_home;
    devhost::CPluginHost m_host;
    devhost::CPageServices m_pageServices;
    HMODULE m_hModule = nullptr;
    void* m_pPlugin = nullptr;
    void* m_pProvider = nullptr;
    std::vector<void*> m_pages;
};

// Seconds per paint: the least of rounds of kPaintsPerRound paints each, the subject's and
// the floor's rounds taken in turn.
template <class Subject, class Floor>
void PrintPaintRow(const char* pszName, Subject&& subject, Floor&& floor, double dGoal) {
    const auto round = [](auto& paint) {
        const LARGE_INTEGER from = Now();
        for (int i = 0; i < kPaintsPerRound; ++i)
            paint();
        return SecondsSince(from) / kPaintsPerRound;
    };
    const auto [dSubject, dFloor] = LeastSecondsInTurn(
        kPaintRounds, [&] { return round(subject); }, [&] { return round(floor); });
    PrintRatioRow(pszName, dSubject, dFloor, dGoal);
}

// The GDI calls of a paint, made directly with texts made beforehand: the fill, the header,
// and per row the line, measured, and its value; with a difference, the value measured too
// and the difference after it.
void PaintDirectly(HDC hDC, const BenchLines& lines, const std::vector<std::string>& values,
                   const std::string& header, const std::string* pDifference = nullptr) {
    ::SetBkColor(hDC, RGB(16, 24, 32));
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &kPage, nullptr, 0, nullptr);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, RGB(220, 200, 40));
    const int x = kPage.left + kMargin;
    ::TextOutA(hDC, x, kPage.top + kMargin, header.c_str(), static_cast<int>(header.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int y = RowY(kFrame, static_cast<int>(i));
        ::TextOutA(hDC, x, y, line.c_str(), static_cast<int>(line.size()));
        SIZE size;
        ::GetTextExtentPoint32A(hDC, line.c_str(), static_cast<int>(line.size()), &size);
        const std::string& value = values[i];
        const int xValue = x + ValueOffset(size.cx);
        ::TextOutA(hDC, xValue, y, value.c_str(), static_cast<int>(value.size()));
        if (!pDifference)
            continue;
        ::GetTextExtentPoint32A(hDC, value.c_str(), static_cast<int>(value.size()), &size);
        ::TextOutA(hDC, xValue + size.cx + kValueGap, y, pDifference->c_str(),
                   static_cast<int>(pDifference->size()));
    }
}

// Fails unless the two paints make the same records, text for text at the same places, so
// that the floor does the subject's own drawing and no other.
template <class Subject, class Floor>
void RequireSamePaint(const char* pszName, Subject&& subject, Floor&& floor) {
    if (devhost::RecordPaint(subject) != devhost::RecordPaint(floor))
        Fail((std::string(pszName) + ": the floor draws other texts or places than the page")
                 .c_str());
}

// Row "NAME/page against GDI calls": the page's paint against the same GDI calls made
// directly, once both are seen to draw the same texts at the same places.
void PrintPageAgainstGdi(const char* pszName, void* pPage, HDC hDC, const BenchLines& lines,
                         const std::vector<std::string>& values, const std::string& header,
                         double dGoal, const std::string* pDifference = nullptr) {
    const auto paint = [&](HDC hTarget) { CallSlot<void>(pPage, slot::kDraw, hTarget); };
    const auto paintDirectly = [&](HDC hTarget) {
        PaintDirectly(hTarget, lines, values, header, pDifference);
    };
    RequireSamePaint(pszName, paint, paintDirectly);
    PrintPaintRow((std::string(pszName) + "/page against GDI calls").c_str(), [&] { paint(hDC); },
                  [&] { paintDirectly(hDC); }, dGoal);
}

// Line i's value at the cursor bar, 300 * 0.01f + i, in three decimals, with the mark where
// the condition of the odd lines, >=10, holds: line 7's value, a float a little below 10,
// shows as 10.000 and earns none.
std::string ValueAtCursor(int i) {
    return std::to_string(i + 3) + ".000" + (i % 2 && i + 3 > 10 ? "   OK" : "");
}

void PrintPaintRows(CBenchModule& module, HDC hDC) {
    const BenchLines lines = PaintLines(kRows);
    void* pPage = module.Page(lines, hDC);
    module.Record(false);
    std::vector<std::string> values;
    for (int i = 0; i < kRows; ++i)
        values.push_back(ValueAtCursor(i));
    PrintPageAgainstGdi("paint_50_rows", pPage, hDC, lines, values, "20240105 00000930", 1.1);

    // The long page raised so that its last kRows rows take the places of the short
    // page's rows, both clipped to those places.
    void* pLongPage = module.Page(PaintLines(kLongList), hDC, kRowPitch * (kLongList - kRows));
    ::IntersectClipRect(hDC, kPage.left, kPage.top, kPage.right, RowY(kFrame, kRows));
    PrintPaintRow(
        "paint_100000_lines_clipped/page against 50",
        [&] { CallSlot<void>(pLongPage, slot::kDraw, hDC); },
        [&] { CallSlot<void>(pPage, slot::kDraw, hDC); }, 1.5);
    ::SelectClipRgn(hDC, nullptr);

    void* pLongLinePage = module.Page(LinesWithALongOne(), hDC);
    PrintPaintRow(
        "paint_50mb_line/page against 50 rows",
        [&] { CallSlot<void>(pLongLinePage, slot::kDraw, hDC); },
        [&] { CallSlot<void>(pPage, slot::kDraw, hDC); }, 2.0);
    module.Record(true);
}

// The cursor at bar 300, bar 290 pinned: each value i + 3, each difference +0.100.
void PrintPinnedPaintRow(CBenchModule& module, HDC hDC) {
    const BenchLines lines = PaintLines(kRows);
    void* pPage = module.Page(lines, hDC);
    module.Command(pPage, kPinBarId, 290);
    CallSlot<void>(pPage, slot::kDraw, hDC);
    module.Record(false);
    std::vector<std::string> values;
    for (int i = 0; i < kRows; ++i)
        values.push_back(ValueAtCursor(i));
    const std::string difference = "+0.100";
    PrintPageAgainstGdi("paint_50_rows_pinned", pPage, hDC, lines, values,
                        "20240105 00000930  \xB6\xD4\xB1\xC8 20240105 00000930", 1.2, &difference);
    module.Record(true);
}

// The formats of the formatted paint's rows, by line: of every nine lines, the first seven
// in their rule's 0 to 6 decimals, the eighth in 万, the ninth with no rule of its own in
// the default's decimals.
constexpr int kFormatKinds = 9;
constexpr int kTenThousandsKind = 7;
constexpr int kDefaultDecimals = 1;

std::string FormattedRules() {
    std::string rules = "*=" + std::to_string(kDefaultDecimals) + "\r\n";
    for (int i = 0; i < kRows; ++i) {
        const int nKind = i % kFormatKinds;
        if (nKind < kTenThousandsKind)
            rules += "MA.MA" + std::to_string(i) + "=" + std::to_string(nKind) + "\r\n";
        else if (nKind == kTenThousandsKind)
            rules += "MA.MA" + std::to_string(i) + "=\xCD\xF2\r\n";
    }
    return rules;
}

// The host's values at every bar: as of prices, from 3 to some 21, and for the lines in 万
// as of volumes, from some 30,000 to 190,000. Small prices keep every decimal of their
// floats below the sixth, so that no text lies on a half of its last digit, which the
// runtimes round apart. Kept as floats, so that the host and the floor's texts read the
// same ones.
const std::vector<float>& FormattedValues() {
    static const std::vector<float> values = [] {
        std::vector<float> made;
        for (int i = 0; i < kRows; ++i)
            made.push_back(static_cast<float>(i) *
                               (i % kFormatKinds == kTenThousandsKind ? 4321.37f : 0.37f) +
                           3.0f);
        return made;
    }();
    return values;
}

// Row i's value in its line's format, written here with the runtime's
// own formats; none of the values lies near a half of its last digit.
std::string FormattedText(int i) {
    const double dValue = FormattedValues()[static_cast<size_t>(i)];
    const int nKind = i % kFormatKinds;
    char szText[64];
    if (nKind == kTenThousandsKind)
        std::snprintf(szText, sizeof szText, "%.2f\xCD\xF2", dValue / 1e4);
    else
        std::snprintf(szText, sizeof szText, "%.*f",
                      nKind < kTenThousandsKind ? nKind : kDefaultDecimals, dValue);
    // The odd lines' condition, >=10, earns the mark.
    return std::string(szText) + (i % 2 && dValue >= 10 ? "   OK" : "");
}

void PrintFormattedPaintRow(CBenchModule& module, HDC hDC) {
    const std::function<float(int, int)> values = module.Values();
    module.Values() = [](int, int nLine) { return FormattedValues()[static_cast<size_t>(nLine)]; };
    const BenchLines lines = PaintLines(kRows);
    void* pPage = module.PageWithRules(lines, FormattedRules(), hDC);
    module.Record(false);
    std::vector<std::string> texts;
    for (int i = 0; i < kRows; ++i)
        texts.push_back(FormattedText(i));
    PrintPageAgainstGdi("paint_50_rows_formatted", pPage, hDC, lines, texts, "20240105 00000930",
                        1.2);
    module.Record(true);
    module.Values() = values;
}

// The clipboard's text in the code page, as the copy left it.
std::string ClipboardText() {
    std::string text;
    if (!devhost::OpenClipboardWithin(nullptr))
        Fail("the clipboard stayed held");
    if (HANDLE hData = ::GetClipboardData(CF_TEXT)) {
        const CGlobalLock lock(hData);
        if (lock.Data())
            text = static_cast<const char*>(lock.Data());
    }
    ::CloseClipboard();
    return text;
}

void PrintCopyRow(CBenchModule& module, HDC hDC, HWND hChart) {
    void* pPage = module.Page(PaintLines(10000), hDC);
    module.Record(false);
    const auto copy = [&] {
        const LARGE_INTEGER from = Now();
        module.Command(pPage, kCopyValuesId, 300);
        return SecondsSince(from);
    };
    copy();
    const std::string text = ClipboardText();
    if (text.size() < 10000 * 10)
        Fail("the copy put less than its rows on the clipboard");
    const auto putAlone = [&] {
        const LARGE_INTEGER from = Now();
        if (!PutClipboardText(hChart, text.data(), text.size()))
            Fail("cannot put the text on the clipboard");
        return SecondsSince(from);
    };
    const auto [dCopy, dAlone] = LeastSecondsInTurn(kEditorRounds * 3, copy, putAlone);
    PrintRatioRow("copy_10000_rows/page against clipboard alone", dCopy, dAlone, 2);
    module.Record(true);
}

void PrintEditorRows(const char* pszCost, double dSubject, double dNaive, double dBare) {
    PrintRatioRow((std::string(pszCost) + "/page against redrawing").c_str(), dSubject, dNaive,
                  0.2);
    PrintRatioRow((std::string(pszCost) + "/page against bare").c_str(), dSubject, dBare, 1.2);
}

void PrintPasteRow(CBenchModule& module, HDC hDC, HWND hChart, const char* pszCost,
                   const BenchLines& existing, const BenchLines& pasted, int nNaiveRounds) {
    void* pPage = module.Page(existing, hDC);
    PutOnClipboard(pasted);
    const int nExpected = [&] {
        HWND hList = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 10, 10, hChart, nullptr,
                                       nullptr, nullptr);
        for (const BenchLines* pLines : {&existing, &pasted}) {
            for (const std::string& line : *pLines) {
                const LPARAM lText = reinterpret_cast<LPARAM>(line.c_str());
                if (::SendMessageA(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lText) ==
                    LB_ERR)
                    ::SendMessageA(hList, LB_ADDSTRING, 0, lText);
            }
        }
        const int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
        ::DestroyWindow(hList);
        return nCount;
    }();
    const auto [dSubject, dBare] = LeastSecondsInTurn(
        kEditorRounds,
        [&] { return EditorActionSeconds(pPage, module.Log(), EEditorAction::Paste, nExpected); },
        [&] {
            return ListBoxPasteSeconds(module.Handle(), hChart, existing, pasted, false, nExpected);
        });
    const double dNaive = LeastSeconds(nNaiveRounds, [&] {
        return ListBoxPasteSeconds(module.Handle(), hChart, existing, pasted, true, nExpected);
    });
    PrintEditorRows(pszCost, dSubject, dNaive, dBare);
}

// The paste's cost grows with the count of lines: ten times the lines cost about ten times
// the time, and little more than appending them.
void PrintPasteGrowthRows(CBenchModule& module, HDC hDC, HWND hChart) {
    const BenchLines pageLines = PaintLines(kRows);
    const BenchLines few = PasteLines(2000);
    const BenchLines many = PasteLines(20000);
    const int nFew = static_cast<int>(pageLines.size() + few.size());
    const int nMany = static_cast<int>(pageLines.size() + many.size());
    void* pPage = module.Page(pageLines, hDC);
    const auto paste = [&](const BenchLines& lines, int nExpected) {
        PutOnClipboard(lines);
        return EditorActionSeconds(pPage, module.Log(), EEditorAction::Paste, nExpected);
    };
    double dMany = paste(many, nMany);
    double dFew = paste(few, nFew);
    double dAdd = ListBoxAddSeconds(module.Handle(), hChart, pageLines, many);
    for (int i = 1; i < kEditorRounds; ++i) {
        dMany = std::min(dMany, paste(many, nMany));
        dFew = std::min(dFew, paste(few, nFew));
        dAdd = std::min(dAdd, ListBoxAddSeconds(module.Handle(), hChart, pageLines, many));
    }
    PrintRatioRow("paste_20000_distinct/page against paste_2000_distinct", dMany, dFew, 12);
    PrintRatioRow("paste_20000_distinct/page against bare LB_ADDSTRING", dMany, dAdd, 20);

    // The same lines pasted again into a list that holds them: each is found where it is,
    // with no search of the lines before it.
    void* pFullPage = module.Page(Concat(pageLines, many), hDC);
    const auto pasteAgain = [&] {
        PutOnClipboard(many);
        return EditorActionSeconds(pFullPage, module.Log(), EEditorAction::Paste, nMany);
    };
    const auto [dAgain, dNew] =
        LeastSecondsInTurn(kEditorRounds, pasteAgain, [&] { return paste(many, nMany); });
    PrintRatioRow("paste_20000_present/page against distinct", dAgain, dNew, 3);
}

void PrintDeleteRow(CBenchModule& module, HDC hDC, HWND hChart, const BenchLines& lines) {
    void* pPage = module.Page(lines, hDC);
    const auto [dSubject, dBare] = LeastSecondsInTurn(
        kDeleteRounds,
        [&] { return EditorActionSeconds(pPage, module.Log(), EEditorAction::DeleteAll, 0); },
        [&] { return ListBoxDeleteSeconds(module.Handle(), hChart, lines, false); });
    const double dNaive =
        LeastSeconds(1, [&] { return ListBoxDeleteSeconds(module.Handle(), hChart, lines, true); });
    PrintEditorRows("delete_5000_selected", dSubject, dNaive, dBare);
}

} // namespace

// With an argument (paint, pinned, formatted, copy, paste, paste_growth or delete), only
// that group of rows is run.
int main(int argc, char** argv) {
    const std::string strOnly = argc > 1 ? argv[1] : "";
    const auto wanted = [&](const char* pszGroup) {
        return strOnly.empty() || strOnly == pszGroup;
    };
    CBenchModule module;
    const devhost::CCanvas target(kPage.right, kPage.bottom);
    PrintRatioHeader();
    if (wanted("paint"))
        PrintPaintRows(module, target.DC());

    // Visible, as the chart is: a visible list box redraws its scroll bar as lines arrive.
    HWND hChart = ::CreateWindowExA(0, "STATIC", "chart", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                    400, 300, nullptr, nullptr, nullptr, nullptr);
    module.SetChartWindow(hChart);
    if (wanted("paint") || wanted("pinned"))
        PrintPinnedPaintRow(module, target.DC());
    if (wanted("paint") || wanted("formatted"))
        PrintFormattedPaintRow(module, target.DC());
    if (wanted("copy"))
        PrintCopyRow(module, target.DC(), hChart);
    if (wanted("paste")) {
        const BenchLines pageLines = PaintLines(kRows);
        PrintPasteRow(module, target.DC(), hChart, "paste_1000_distinct", pageLines,
                      PasteLines(1000), kEditorRounds);
        PrintPasteRow(module, target.DC(), hChart, "paste_5000_distinct", pageLines,
                      PasteLines(5000), 1);
        PrintPasteRow(module, target.DC(), hChart, "paste_5000_half_present",
                      EveryOther(PasteLines(5000)), PasteLines(5000), 1);
    }
    if (wanted("paste") || wanted("paste_growth"))
        PrintPasteGrowthRows(module, target.DC(), hChart);
    if (wanted("delete"))
        PrintDeleteRow(module, target.DC(), hChart, PasteLines(5000));
    ::DestroyWindow(hChart);
    return 0;
}
