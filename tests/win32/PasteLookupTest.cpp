// The editor's paste against a bare list box filled the old way, each piece searched for
// in the box (LB_FINDSTRINGEXACT) and added when it is not there: the paste asks its box
// only about some pieces, and must keep exactly the lines the bare box keeps, on random text
// and on text made of look-alikes that the box may or may not take for equal (letter case,
// full-width forms, kana, pinyin, compatibility ideographs, characters code page 936 lacks,
// bytes that are no text).
#include "DialogDriver.h"
#include "EditorCommand.h"
#include "PageSession.h"
#include "TestChartWindow.h"
#include "devhost/Clipboard.h"

#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

std::string Narrow(const std::wstring& text) {
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(nBytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], nBytes,
                          nullptr, nullptr);
    return bytes;
}

// Characters that code page 936 holds and gives back as they were, less the white space,
// the piece separator and the line ends that a paste splits and trims at.
std::vector<wchar_t> CodePageCharacters() {
    std::vector<wchar_t> chars;
    for (unsigned n = 0x21; n < 0x10000; ++n) {
        const wchar_t ch = static_cast<wchar_t>(n);
        if (ch == L'&' || (ch >= 0xD800 && ch <= 0xDFFF))
            continue;
        const std::string bytes = Narrow(std::wstring(1, ch));
        wchar_t back[2] = {};
        if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                  static_cast<int>(bytes.size()), back, 2) == 1 &&
            back[0] == ch)
            chars.push_back(ch);
    }
    return chars;
}

// Groups of texts some of which the box may take for equal: a line is a few of them, each
// a member of its group chosen at random.
const std::vector<std::vector<std::wstring>> kLookAlikes = {
    {L"a", L"A", L"\uFF41", L"\uFF21"},                      // ASCII and full-width
    {L"k", L"K", L"\uFF4B", L"\uFF2B", L"\u212A"},           // and the Kelvin sign, not in 936
    {L"\u03B1", L"\u0391"},                                  // Greek
    {L"\u0436", L"\u0416", L"\u0451", L"\u0401"},            // Cyrillic
    {L"\u2160", L"\u2170", L"I"},                            // Roman numerals
    {L"\u3005", L"\u30FC", L"\u309D", L"\u30FD", L"\u30FE"}, // iteration marks, long vowel
    {L"\u3042", L"\u30A2", L"\u3041", L"\u30A1", L"\uFF71"}, // kana, half-width not in 936
    {L"\u304C", L"\u30AC", L"\u304B\u309B", L"\u309B", L"\u309C"},      // voiced kana and marks
    {L"\u0101", L"\u00E1", L"\u01CE", L"\u00E0", L"a"},                 // pinyin tones
    {L"\u00FC", L"\u01D6", L"\u01D8", L"\u01DA", L"\u01DC"},            // pinyin u with diaeresis
    {L"\u0251", L"\u0261", L"g"},                                       // pinyin a and g
    {L"\u5140", L"\uFA0C", L"\u90CE", L"\uF92C", L"\u51C9", L"\uF979"}, // compatibility ideographs
    {L">", L"\uFE65", L"=", L"\uFE66", L"<", L"\uFE64"},                // small forms
    {L"+", L"\uFE62", L"-", L"\uFE63", L"`", L"\u02CB"},                // and a tone mark
    {L"\u20AC", L"\uFE39", L"\u3105", L"\u2312"},                // the euro, bopomofo, an arc
    {L"\uE000", L"\uE001", L"?", L"\u0E01", L"\u00AD"},          // private use; not in 936
    {L"\u2460", L"\u2474", L"\u2488", L"1"},                     // enclosed digits
    {L"\u2265", L">=", L"\u2264", L"<="},                        // comparisons
    {L"\u2014", L"-", L"\u2015", L"\u2026", L"..."},             // dashes, ellipsis
    {L"\u201C", L"\"", L"\u00B7", L".", L"'"},                   // quotes, middle dot
    {L"\u2103", L"\u00B0C", L"\u338F", L"kg", L"\u2116", L"No"}, // expanding symbols
    {L"\u02C7", L"\u02C9", L"\uFE35", L"\uFF08", L"("},          // tone marks, brackets
    {L"\u4E2D\u6587", L"\u6307\u6807", L"MA.MA1", L"ma.ma1"},    // Chinese, names
};

struct SRound {
    Lines existing;
    std::vector<std::wstring> pieces;
};

std::wstring LookAlikeLine(std::mt19937& rng) {
    std::wstring line;
    for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
        const auto& group = kLookAlikes[rng() % kLookAlikes.size()];
        line += group[rng() % group.size()];
    }
    return line;
}

// Lines of one to three characters of the code page, half of them ASCII letters, so that
// lines meet again in another letter case or form.
std::wstring RandomLine(std::mt19937& rng, const std::vector<wchar_t>& chars) {
    std::wstring line;
    for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n)
        line += rng() % 2 ? chars[rng() % chars.size()]
                          : static_cast<wchar_t>((rng() % 2 ? L'a' : L'A') + rng() % 3);
    return line;
}

template <class MakeLine> SRound MakeRound(unsigned nSeed, MakeLine&& makeLine) {
    std::mt19937 rng(nSeed);
    SRound round;
    for (int i = 0; i < 150; ++i)
        round.existing.push_back(Narrow(makeLine(rng)));
    // Lines of the file that are not plain text of the code page: a lead byte alone, single
    // bytes above 0x7F (0x80 is the euro sign, 0xFF has no character), a NUL inside.
    for (const std::string& bytes :
         {std::string("A\x81"), std::string("\x80"), std::string("\xFF"), std::string("a\x81\x30"),
          std::string("K\0k", 3), std::string("\xA1")})
        round.existing.push_back(bytes);
    for (int i = 0; i < 600; ++i)
        round.pieces.push_back(makeLine(rng));
    return round;
}

// The lines a bare list box of the editor's styles ends with, filled the old way, and how
// many pieces it found there under another text.
struct SBareResult {
    Lines lines;
    int nFoundAsOther = 0;
};

std::string BoxText(HWND hList, int nIndex) {
    const LRESULT nLength = ::SendMessageA(hList, LB_GETTEXTLEN, nIndex, 0);
    std::string text(static_cast<size_t>(nLength) + 1, '\0');
    const LRESULT nCopied =
        ::SendMessageA(hList, LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(nCopied > 0 ? nCopied : 0));
    return text;
}

SBareResult BarePaste(HWND hParent, const SRound& round) {
    // Dialog 2001's list box: WS_BORDER, WS_VSCROLL, LBS_NOTIFY, LBS_NOINTEGRALHEIGHT,
    // LBS_EXTENDEDSEL.
    HWND hList = ::CreateWindowExA(0, "LISTBOX", "", 0x50A10901, 0, 0, 200, 200, hParent, nullptr,
                                   nullptr, nullptr);
    EXPECT_NE(hList, nullptr);
    for (const std::string& line : round.existing)
        ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SBareResult result;
    for (const std::wstring& piece : round.pieces) {
        const std::string text = Narrow(piece);
        const LPARAM lText = reinterpret_cast<LPARAM>(text.c_str());
        const LRESULT nFound =
            ::SendMessageA(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lText);
        if (nFound == LB_ERR)
            ::SendMessageA(hList, LB_ADDSTRING, 0, lText);
        else if (BoxText(hList, static_cast<int>(nFound)) != text)
            ++result.nFoundAsOther;
    }
    const int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
        result.lines.push_back(BoxText(hList, i));
    ::DestroyWindow(hList);
    return result;
}

testing::AssertionResult SameLines(const Lines& actual, const Lines& expected) {
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
        if (actual[i] != expected[i])
            return testing::AssertionFailure()
                   << "line " << i << " is " << testing::PrintToString(actual[i])
                   << ", the bare box's " << testing::PrintToString(expected[i]);
    }
    if (actual.size() != expected.size())
        return testing::AssertionFailure()
               << actual.size() << " lines, the bare box's " << expected.size();
    return testing::AssertionSuccess();
}

Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A file's lines, each ended by CR LF.
Lines Split(const std::string& bytes) {
    Lines lines;
    for (size_t nStart = 0, nEnd; (nEnd = bytes.find("\r\n", nStart)) != std::string::npos;
         nStart = nEnd + 2)
        lines.push_back(bytes.substr(nStart, nEnd - nStart));
    return lines;
}

std::string FileOf(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

class PasteLookup : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
    }

    void ExpectTheBareBoxsLines(const SRound& round) {
        const SBareResult bare = BarePaste(m_chart.hWnd, round);
        // Else the round would not show a search the box answers its own way.
        EXPECT_GE(bare.nFoundAsOther, 20);
        EXPECT_GE(bare.lines.size(), round.existing.size() + 100);
        std::wstring text;
        for (const std::wstring& piece : round.pieces)
            text += piece + L"\r\n";
        devhost::SetClipboardText(text);
        void* pPage = OpenPage(FileOf(round.existing));
        RunEditor(pPage, m_log, [&](HWND hDlg) {
            Click(hDlg, kPaste);
            Click(hDlg, kOk);
        });
        ReleasePage(pPage);
        // The lines are read from the file OK writes, which keeps the lines the list had
        // byte for byte, and then the pasted ones as the box holds them: read from the
        // test's thread they take a message each.
        const Lines added(bare.lines.begin() + static_cast<std::ptrdiff_t>(round.existing.size()),
                          bare.lines.end());
        EXPECT_TRUE(
            SameLines(Split(m_home.Read(m_home.ObserverFile())), Concat(round.existing, added)));
    }

    CChartWindow m_chart;
};

TEST_F(PasteLookup, KeepsTheBareBoxsLinesOnLookAlikes) {
    for (unsigned nSeed = 1; nSeed <= 3; ++nSeed) {
        SCOPED_TRACE(nSeed);
        ExpectTheBareBoxsLines(MakeRound(nSeed, LookAlikeLine));
    }
}

TEST_F(PasteLookup, KeepsTheBareBoxsLinesOnRandomText) {
    const std::vector<wchar_t> chars = CodePageCharacters();
    for (unsigned nSeed = 1; nSeed <= 3; ++nSeed) {
        SCOPED_TRACE(nSeed);
        ExpectTheBareBoxsLines(
            MakeRound(nSeed, [&](std::mt19937& rng) { return RandomLine(rng, chars); }));
    }
}

} // namespace
