// Which encoding a file's bytes are in, as far as the bytes tell: the page reads code page
// 936 (GBK) only, and a file saved as UTF-8 or UTF-16 reads as nonsense without a word. The
// checker warns of such files with it.
#pragma once

#include <string_view>

enum class EEncoding {
    Gbk, // or plain ASCII, or bytes that are no text at all
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
};

struct STextEncoding {
    EEncoding encoding;
    bool bByteOrderMark;
};

// A byte-order mark decides. Without one, UTF-16 shows in its NUL bytes, which fall on one
// side of most byte pairs where the text has ASCII (every line end has two). UTF-8 is taken
// only when every byte is valid UTF-8, some character takes three or four bytes (Chinese
// does), and the bytes are not all GB2312 characters when read as GBK: short Chinese texts
// in GBK are valid UTF-8 now and then, mostly as two-byte sequences.
STextEncoding DetectEncoding(std::string_view bytes);
