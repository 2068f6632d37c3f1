#include "BoxLinesByKey.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr DWORD kKeyFlags = LCMAP_SORTKEY | NORM_IGNORECASE; // as the box's search compares

// The characters for which equal keys were seen to be what the box's search equates, under
// Wine: each character of code page 936 in lines against lines of any characters (its
// look-alikes in every form, characters the search ignores put between), and ASCII,
// Latin-1, Greek, Cyrillic, punctuation, symbols, kana, CJK and full-width forms against each
// other, less the characters the search ignores and the key may not (a soft hyphen,
// direction marks, unassigned kana). Beyond them Wine's keys and its search part ways (the
// search takes U+0614 and U+FC5E for equal, their keys differ): such characters reach the
// box only on other code pages, and a line holding one is searched for the box's own way.
struct SRange {
    wchar_t chFirst;
    wchar_t chLast;
};
constexpr SRange kTrusted[] = {
    {0x0020, 0x007F}, {0x00A0, 0x00AC}, {0x00AE, 0x00FF}, {0x0101, 0x0101}, {0x0113, 0x0113},
    {0x011B, 0x011B}, {0x012B, 0x012B}, {0x0144, 0x0144}, {0x0148, 0x0148}, {0x014D, 0x014D},
    {0x016B, 0x016B}, {0x01CE, 0x01CE}, {0x01D0, 0x01D0}, {0x01D2, 0x01D2}, {0x01D4, 0x01D4},
    {0x01D6, 0x01D6}, {0x01D8, 0x01D8}, {0x01DA, 0x01DA}, {0x01DC, 0x01DC}, {0x0251, 0x0251},
    {0x0261, 0x0261}, {0x02C7, 0x02C7}, {0x02C9, 0x02CB}, {0x02D9, 0x02D9}, {0x0391, 0x03A1},
    {0x03A3, 0x03C9}, {0x0401, 0x0451}, {0x2010, 0x2029}, {0x202F, 0x203F}, {0x20AC, 0x20AC},
    {0x2100, 0x2189}, {0x2190, 0x22FF}, {0x2312, 0x2312}, {0x2460, 0x24FF}, {0x2500, 0x26BC},
    {0x26C0, 0x26FF}, {0x3000, 0x303F}, {0x3041, 0x3096}, {0x3099, 0x30FF}, {0x3105, 0x3129},
    {0x3200, 0x321E}, {0x3220, 0x32FE}, {0x3300, 0x33FF}, {0x4E00, 0x9FA5}, {0xE000, 0xE864},
    {0xF92C, 0xF92C}, {0xF979, 0xF979}, {0xF995, 0xF995}, {0xF9E7, 0xF9E7}, {0xF9F1, 0xF9F1},
    {0xFA0C, 0xFA0F}, {0xFA11, 0xFA11}, {0xFA13, 0xFA14}, {0xFA18, 0xFA18}, {0xFA1F, 0xFA21},
    {0xFA23, 0xFA24}, {0xFA27, 0xFA29}, {0xFE30, 0xFE52}, {0xFE54, 0xFE57}, {0xFE59, 0xFE66},
    {0xFE68, 0xFE6B}, {0xFF01, 0xFF5E}, {0xFFE0, 0xFFE5},
};

bool IsTrusted(wchar_t ch) {
    // The first range that ends at or after the character, in ranges kept in order.
    const SRange* pRange =
        std::lower_bound(std::begin(kTrusted), std::end(kTrusted), ch,
                         [](const SRange& range, wchar_t chFind) { return range.chLast < chFind; });
    return pRange != std::end(kTrusted) && pRange->chFirst <= ch;
}

bool AllTrusted(const std::wstring& text) {
    for (wchar_t ch : text) {
        if (!IsTrusted(ch))
            return false;
    }
    return true;
}

LRESULT SendW(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(hWnd, nMessage, wParam, lParam);
}

} // namespace

CBoxLinesByKey::CBoxLinesByKey(HWND hBox)
    : m_lcid(static_cast<LCID>(SendW(hBox, LB_GETLOCALE, 0, 0))),
      m_dwBoxStyle(static_cast<DWORD>(::GetWindowLongW(hBox, GWL_STYLE))) {
    const int nCount = static_cast<int>(SendW(hBox, LB_GETCOUNT, 0, 0));
    m_keys.reserve(static_cast<size_t>(nCount > 0 ? nCount : 0));
    std::wstring text;
    for (int i = 0; i < nCount; ++i) {
        const LRESULT nLength = SendW(hBox, LB_GETTEXTLEN, i, 0);
        text.assign(nLength > 0 ? static_cast<size_t>(nLength) + 1 : 1, L'\0');
        const LRESULT nCopied = SendW(hBox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        if (nCopied < 0 || nCopied > nLength) {
            m_bLineUnknown = true;
            continue;
        }
        text.resize(static_cast<size_t>(nCopied));
        Insert(KeyedLine(text), i);
    }
}

CBoxLinesByKey::SLine CBoxLinesByKey::Line(const char* pszText) const {
    // The box's own narrow messages convert in the process's ANSI code page.
    const int nUnits = ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, nullptr, 0);
    std::wstring text(nUnits > 1 ? static_cast<size_t>(nUnits - 1) : 0, L'\0');
    if (nUnits > 1)
        ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, &text[0], nUnits);
    return KeyedLine(std::move(text));
}

CBoxLinesByKey::SLine CBoxLinesByKey::KeyedLine(std::wstring text) const {
    SLine line{std::move(text), std::string()};
    if (line.text.empty() || !AllTrusted(line.text))
        return line;
    const int nUnits = static_cast<int>(line.text.size());
    const int nBytes = ::LCMapStringW(m_lcid, kKeyFlags, line.text.c_str(), nUnits, nullptr, 0);
    if (nBytes <= 0)
        return line;
    line.key.assign(static_cast<size_t>(nBytes), '\0');
    // A sort key is bytes, written through the call's wide pointer.
    if (::LCMapStringW(m_lcid, kKeyFlags, line.text.c_str(), nUnits,
                       reinterpret_cast<LPWSTR>(&line.key[0]), nBytes) != nBytes)
        line.key.clear();
    return line;
}

std::optional<int> CBoxLinesByKey::SearchStart(const SLine& line) const {
    // A line with no key may equal any line.
    if (m_bLineUnknown || line.key.empty())
        return -1;
    const auto found = m_keys.find(line.key);
    if (found != m_keys.end())
        return found->second - 1;
    if (!m_untrusted.IsValid())
        return std::nullopt;
    const LRESULT nItem = SendW(m_untrusted.Get(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(line.text.c_str()));
    if (nItem < 0 || static_cast<size_t>(nItem) >= m_untrustedItems.size())
        return std::nullopt;
    return m_untrustedItems[static_cast<size_t>(nItem)] - 1;
}

void CBoxLinesByKey::Insert(const SLine& line, int nIndex) {
    if (!line.key.empty()) {
        m_keys.emplace(line.key, nIndex);
        return;
    }
    if (!m_untrusted.IsValid()) {
        // Hidden and of no window's, so that nobody sees it or hears from it.
        const DWORD dwStyle = (m_dwBoxStyle & ~(WS_CHILD | WS_VISIBLE | LBS_NOTIFY)) | WS_POPUP;
        m_untrusted.Reset(::CreateWindowExW(0, L"LISTBOX", L"", dwStyle, 0, 0, 0, 0, nullptr,
                                            nullptr, nullptr, nullptr));
        if (m_untrusted.IsValid())
            SendW(m_untrusted.Get(), LB_SETLOCALE, m_lcid, 0);
    }
    // Not sorted, so the line is item m_untrustedItems.size() of that box.
    if (!m_untrusted.IsValid() ||
        SendW(m_untrusted.Get(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.text.c_str())) !=
            static_cast<LRESULT>(m_untrustedItems.size())) {
        m_bLineUnknown = true;
        return;
    }
    m_untrustedItems.push_back(nIndex);
}
