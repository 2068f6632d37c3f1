/*
 * Converts UTF-8 to code page 936 a character at a time, sizing each by its first byte and writing
 * a counted "?" for what fails.
 */
#include "Utf8ToGbk.h"

#include "classlib/CharConversion.h"

namespace checker {

namespace {

// How many bytes the character that the byte begins takes; 0 for a byte that begins none.
size_t CharacterLength(unsigned char byte) {
    if (byte < 0x80)
        return 1;
    // 0xC0 and 0xC1 could begin only overlong forms, so they count as beginning nothing, as
    // continuation bytes do.
    if (byte >= 0xC2 && byte <= 0xDF)
        return 2;
    if (byte >= 0xE0 && byte <= 0xEF)
        return 3;
    if (byte >= 0xF0 && byte <= 0xF4)
        return 4;
    return 0;
}

} // namespace

SGbkText Utf8ToGbk(std::string_view bytes) {
    platform::CCharConverter converter(platform::Encoding::Cp936, platform::Encoding::Utf8);
    SGbkText text;
    for (size_t i = 0; i < bytes.size();) {
        const size_t nLength = CharacterLength(static_cast<unsigned char>(bytes[i]));
        const bool bWhole = nLength > 0 && i + nLength <= bytes.size();
        if (nLength == 1) {
            text.bytes += bytes[i];
        } else if (!bWhole || !converter.Append(bytes.data() + i, nLength, text.bytes)) {
            text.bytes += '?';
            ++text.nLost;
        }
        // A complete character that fails to convert costs one "?", but a cut-off one advances
        // bytewise: a final E4 B8 gives two.
        i += bWhole ? nLength : 1;
    }
    return text;
}

} // namespace checker
