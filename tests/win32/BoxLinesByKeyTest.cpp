// The paste's set of list-box lines against the box itself, on lines of any UTF-16 text,
// as a box holds them on a system whose code page has more than code page 936 (a soft
// hyphen in code page 1252, combining marks in UTF-8): wherever the box's search finds a
// piece, the set must say where to start it; where the set says nothing, the box holds no
// equal line.
#include "editor/BoxLinesByKey.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Texts some of which the box takes for equal, some of which it ignores in part; the first
// of each group has a form in code page 936, so that pieces pasted as the editor pastes
// them can meet lines of every form.
const std::vector<std::vector<std::wstring>> kGroups = {
    {L"AB", L"ab", L"A\u00ADB", L"A\u200BB", L"A\u202AB", L"a\u2060b"}, // format characters
    {L"\u00E9", L"e\u0301", L"E\u0301", L"\u00C9"},                     // combining marks
    {L"\u00FC", L"u\u0308", L"\u01D8", L"u\u0308\u0301"},
    {L"\u0626", L"\uFC5E", L"\u0614", L"\u1B6E"}, // presentation forms, Balinese
    {L">", L"\uFE65", L"\uFF1E"},                 // small and full-width forms
    {L"\u4E2D", L"\uF92C", L"\u90CE"},            // CJK and a compatibility ideograph
    {L"\u30A2", L"\uFF71", L"\u3042"},            // kana, half-width kana
    {L"x", L"X", L"\u0078\u0323", L"\u1E8B"},
};

std::wstring RandomText(std::mt19937& rng, bool bFirstForms) {
    std::wstring text;
    for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
        const auto& group = kGroups[rng() % kGroups.size()];
        text += group[bFirstForms ? 0 : rng() % group.size()];
    }
    return text;
}

std::string Narrow(const std::wstring& text) {
    const int nBytes =
        ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(nBytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &bytes[0], nBytes, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

TEST(BoxLinesByKey, SaysWhereTheBoxsSearchFindsEveryPieceItFinds) {
    // Dialog 2001's list box: WS_BORDER, WS_VSCROLL, LBS_NOTIFY, LBS_NOINTEGRALHEIGHT,
    // LBS_EXTENDEDSEL, in a window of its own.
    const CWindowHandle parent(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100,
                                                 nullptr, nullptr, nullptr, nullptr));
    for (unsigned nSeed = 1; nSeed <= 5; ++nSeed) {
        SCOPED_TRACE(nSeed);
        const CWindowHandle box(::CreateWindowExW(0, L"LISTBOX", L"", 0x50A10901, 0, 0, 100, 100,
                                                  parent.Get(), nullptr, nullptr, nullptr));
        std::mt19937 rng(nSeed);
        for (int i = 0; i < 200; ++i)
            ::SendMessageW(box.Get(), LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(RandomText(rng, false).c_str()));
        CBoxLinesByKey lines(box.Get());
        int nFound = 0;
        int nAdded = 0;
        // Pasted as the editor pastes: each piece searched for, and added when absent.
        for (int i = 0; i < 400; ++i) {
            const std::string piece = Narrow(RandomText(rng, rng() % 2 == 0));
            const LPARAM lPiece = reinterpret_cast<LPARAM>(piece.c_str());
            const CBoxLinesByKey::SLine line = lines.Line(piece.c_str());
            const std::optional<int> nStart = lines.SearchStart(line);
            const LRESULT nItem =
                ::SendMessageA(box.Get(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lPiece);
            if (nItem != LB_ERR) {
                ++nFound;
                EXPECT_TRUE(nStart) << "found by the box: " << testing::PrintToString(piece);
                continue;
            }
            const LRESULT nNew = ::SendMessageA(box.Get(), LB_ADDSTRING, 0, lPiece);
            lines.Insert(line, static_cast<int>(nNew));
            ++nAdded;
        }
        // Else the round shows neither side.
        EXPECT_GE(nFound, 50);
        EXPECT_GE(nAdded, 20);
    }
}

} // namespace
