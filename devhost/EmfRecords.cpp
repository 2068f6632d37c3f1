/*
 * Turns a paint into a list of short text lines, one per drawing record, and supplies the fonts
 * and text widths that go with it. RecordPaint lets the caller draw into an enhanced metafile,
 * then walks its records with CollectRecord, which appends to the caller's list. Record kinds
 * without a format of their own are listed by number, so unexpected drawing still shows. TextWidth
 * measures with the shared page font, so its results fit only text drawn in that font.
 */
#include "EmfRecords.h"

#include "classlib/Win32Handles.h"

#include <cstdio>
#include <memory>

namespace devhost {

namespace {

struct CMetafileDeleter {
    void operator()(HENHMETAFILE h) const { ::DeleteEnhMetaFile(h); }
};

// Red first, although a COLORREF keeps red in its lowest byte: RGB(255, 60, 60) gives "FF3C3C".
std::string Hex(COLORREF clr) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return sz;
}

std::string Narrow(const wchar_t* pwch, int nChars) {
    // A length of 0 is an error to WideCharToMultiByte, so empty text is answered here.
    if (nChars == 0)
        return std::string();
    const int nBytes = ::WideCharToMultiByte(936, 0, pwch, nChars, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(nBytes), '\0');
    ::WideCharToMultiByte(936, 0, pwch, nChars, &text[0], nBytes, nullptr, nullptr);
    return text;
}

int CALLBACK CollectRecord(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam) {
    auto& out = *reinterpret_cast<std::vector<std::string>*>(lParam);
    switch (pRecord->iType) {
    case EMR_HEADER:
    case EMR_EOF:
    case EMR_EXTCREATEFONTINDIRECTW: // the host's font, selected before the paint
    case EMR_SELECTOBJECT:
        break;
    case EMR_SETBKCOLOR:
        // Both colour records have the same layout, so one structure serves for the two.
        out.push_back("bkcolor " + Hex(reinterpret_cast<const EMRSETTEXTCOLOR*>(pRecord)->crColor));
        break;
    case EMR_SETTEXTCOLOR:
        out.push_back("textcolor " +
                      Hex(reinterpret_cast<const EMRSETTEXTCOLOR*>(pRecord)->crColor));
        break;
    case EMR_SETBKMODE:
        out.push_back("bkmode " +
                      std::to_string(reinterpret_cast<const EMRSETBKMODE*>(pRecord)->iMode));
        break;
    case EMR_EXTTEXTOUTW: {
        const auto* pText = reinterpret_cast<const EMREXTTEXTOUTW*>(pRecord);
        const EMRTEXT& t = pText->emrtext;
        // An opaque text output with no characters only fills its rectangle with the background
        // colour, so it is listed as a fill. The colour itself stands in an earlier "bkcolor"
        // line.
        if (t.nChars == 0 && (t.fOptions & ETO_OPAQUE)) {
            out.push_back("fill " + std::to_string(t.rcl.left) + "," + std::to_string(t.rcl.top) +
                          "," + std::to_string(t.rcl.right) + "," + std::to_string(t.rcl.bottom));
            break;
        }
        // The offset counts bytes from the start of the record, hence the step through a byte
        // pointer.
        const auto* pwch =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(pRecord) + t.offString);
        out.push_back("text " + std::to_string(t.ptlReference.x) + "," +
                      std::to_string(t.ptlReference.y) + " " +
                      Narrow(pwch, static_cast<int>(t.nChars)));
        break;
    }
    default:
        out.push_back("record " + std::to_string(pRecord->iType));
        break;
    }
    // Zero would stop the enumeration.
    return 1;
}

} // namespace

HFONT CreateChartFont(int nDpi) {
    // A negative height asks for the character height without internal leading: 14 pixels at 96
    // DPI, 21 at 144.
    return ::CreateFontA(-::MulDiv(14, nDpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                         GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH, "WenQuanYi Micro Hei");
}

// One font shared by all callers and kept for the whole run, so no caller may delete it.
HFONT PageFont() {
    static HFONT hFont = CreateChartFont(96);
    return hFont;
}

namespace {

// A memory DC with the page font, kept for every measurement: tests measure the rows of
// lists of 100,000 lines.
class CMeasuringDC {
public:
    CMeasuringDC() : m_font(m_dc.Get(), PageFont()) {}
    HDC Get() const { return m_dc.Get(); }

private:
    // Declared before the selection, which needs the DC and has to end before it.
    CDcHandle m_dc = CreateMemoryDC();
    CSelectObject m_font;
};

} // namespace

int TextWidth(const std::string& text) {
    // Made on the first call and reused by later ones.
    static const CMeasuringDC s_dc;
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(s_dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The font is put back before the metafile is closed, since closing ends the DC. The metafile is
// deleted on return; the strings are copies and stay valid.
std::vector<std::string> RecordPaint(const std::function<void(HDC)>& paint, HFONT hFont) {
    HDC hDC = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    paint(hDC);
    ::SelectObject(hDC, hOld);
    std::unique_ptr<std::remove_pointer_t<HENHMETAFILE>, CMetafileDeleter> hMeta(
        ::CloseEnhMetaFile(hDC));
    // The enumeration needs no DC or rectangle, because the callback only reads the records and
    // plays none.
    std::vector<std::string> records;
    ::EnumEnhMetaFile(nullptr, hMeta.get(), &CollectRecord, &records, nullptr);
    return records;
}

} // namespace devhost
