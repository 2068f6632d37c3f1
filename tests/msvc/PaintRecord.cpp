/*
 * Draws a page into an in-memory enhanced metafile and turns the result into text that can be
 * compared. RecordPaint selects the font, lets the page draw, closes the recording and enumerates
 * it; CollectRecord then adds one line for each record it reports. CPageFont supplies the same
 * font for drawing and for measuring, so the expected value positions rest on the widths the page
 * itself would get.
 */
#include "PaintRecord.h"

#include "Handles.h"

namespace {

constexpr DWORD kGb2312Charset = 134;
constexpr int kNormalWeight = 400;

void AddLine(CText& records, const CText& line) {
    if (records.Length() > 0)
        records.Append("\n");
    records.Append(line);
}

CText Narrow(const wchar_t* pwch, int nChars) {
    char sz[CText::kCapacity];
    // The character count is explicit, so no terminator is written and nBytes is the text's exact
    // length.
    const int nBytes =
        WideCharToMultiByte(win32::kCodePage936, 0, pwch, nChars, sz, sizeof sz, nullptr, nullptr);
    CText text;
    return text.Append(sz, nBytes);
}

CText TextRecord(const ENHMETARECORD* pRecord) {
    const auto* pText = reinterpret_cast<const EMREXTTEXTOUTW*>(pRecord);
    // An opaque text call with no characters still paints its rectangle, so it is reported as a
    // fill.
    if (pText->nChars == 0 && (pText->fOptions & win32::kEtoOpaque))
        return CText("fill ")
            .AppendInt(pText->rcl.left)
            .Append(",")
            .AppendInt(pText->rcl.top)
            .Append(",")
            .AppendInt(pText->rcl.right)
            .Append(",")
            .AppendInt(pText->rcl.bottom);
    // offString counts bytes from the start of the record, hence the step through a BYTE pointer.
    const auto* pwch =
        reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(pRecord) + pText->offString);
    return CText("text ")
        .AppendInt(pText->ptlReference.x)
        .Append(",")
        .AppendInt(pText->ptlReference.y)
        .Append(" ")
        .Append(Narrow(pwch, static_cast<int>(pText->nChars)));
}

int __stdcall CollectRecord(HDC, void*, const ENHMETARECORD* pRecord, int, LPARAM lParam) {
    CText& records = *reinterpret_cast<CText*>(lParam);
    switch (pRecord->iType) {
    // The metafile's own frame and the object records are left out, so the selected font does not
    // show in the comparison.
    case win32::kEmrHeader:
    case win32::kEmrEof:
    case win32::kEmrExtCreateFontIndirectW:
    case win32::kEmrSelectObject:
        break;
    case win32::kEmrSetBkColor:
        AddLine(
            records,
            CText("bkcolor ").AppendColor(reinterpret_cast<const EMRSETCOLOR*>(pRecord)->crColor));
        break;
    case win32::kEmrSetTextColor:
        AddLine(records, CText("textcolor ")
                             .AppendColor(reinterpret_cast<const EMRSETCOLOR*>(pRecord)->crColor));
        break;
    case win32::kEmrSetBkMode:
        AddLine(records,
                CText("bkmode ").AppendInt(reinterpret_cast<const EMRSETBKMODE*>(pRecord)->iMode));
        break;
    case win32::kEmrExtTextOutW:
        AddLine(records, TextRecord(pRecord));
        break;
    // Unexpected kinds stay visible by number, so extra drawing makes the comparison fail.
    default:
        AddLine(records, CText("record ").AppendInt(static_cast<long>(pRecord->iType)));
        break;
    }
    // A zero here would stop the enumeration.
    return 1;
}

} // namespace

// The negative height asks for a character height of 14 rather than a cell height.
CPageFont::CPageFont()
    : m_hFont(CreateFontA(-14, 0, 0, 0, kNormalWeight, 0, 0, 0, kGb2312Charset, 0, 0, 0, 0,
                          "WenQuanYi Micro Hei")) {}

int CPageFont::Width(const CText& text) const {
    CMemoryDC dc(CreateCompatibleDC(nullptr));
    // Declared after the DC, so it is destroyed first, while the DC still exists.
    CSelection selection(dc.Get(), m_hFont);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc.Get(), text.Get(), text.Length(), &size);
    return static_cast<int>(size.cx);
}

CText RecordPaint(IGoodsCornerPage* pPage, const CPageFont& font) {
    // With no file name the metafile is kept in memory.
    HDC hDC = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    {
        // The inner block ends this object's life before CloseEnhMetaFile makes hDC invalid.
        CSelection selection(hDC, font.Get());
        pPage->Draw(hDC);
    }
    // Closing the recording DC ends it and gives the metafile.
    CMetafile meta(CloseEnhMetaFile(hDC));
    CText records;
    EnumEnhMetaFile(nullptr, meta.Get(), &CollectRecord, &records, nullptr);
    return records;
}
