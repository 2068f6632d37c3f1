/*
 * Builds the UTF-8 phrases that encoding warnings are put together from.
 */
#include "EncodingName.h"

namespace checker {

std::string EncodingName(const STextEncoding& found) {
    // Whatever is not Utf8 gets the UTF-16 wording, and a byte order is named only for the two
    // values tested below.
    std::string strName = found.encoding == EEncoding::Utf8 ? u8"UTF-8 编码（" : u8"UTF-16 编码（";
    if (found.encoding == EEncoding::Utf16LittleEndian)
        strName += u8"小端，";
    else if (found.encoding == EEncoding::Utf16BigEndian)
        strName += u8"大端，";
    return strName + (found.bByteOrderMark ? u8"带 BOM）" : u8"不带 BOM）");
}

std::string SaveAsGbkText() {
    return u8"请另存为 GBK：记事本里点“另存为”，编码选“ANSI”（中文 Windows 上就是 GBK）；其他编辑"
           u8"器选 GBK 或 GB2312";
}

} // namespace checker
