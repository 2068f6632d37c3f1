/*
 * Builds and reads the text of a mark: length and checksum in hex, then an identity of hex digits,
 * joined by dashes. ReadMarkText takes apart by position what MarkText joins. MarksBytes compares
 * a mark with bytes at hand, by length and by a freshly computed CRC-32.
 */
#include "WholeCopyMark.h"

#include "classlib/HexText.h"

#include <array>

namespace {

// Entry n is the CRC of the single byte n, shifted out bit by bit with the reflected polynomial:
// 128 shifts down to 1 in seven steps, and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table = {};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t nValue = n;
        for (int nBit = 0; nBit < 8; ++nBit)
            nValue = (nValue & 1) ? 0xEDB88320u ^ (nValue >> 1) : nValue >> 1;
        table[n] = nValue;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

constexpr int kLengthDigits = 16;
constexpr int kChecksumDigits = 8;

} // namespace

// The state carries over between calls, so the pieces must come in order.
void CChecksum::Add(const char* pData, std::size_t nSize) {
    std::uint32_t nState = m_nState;
    for (std::size_t i = 0; i < nSize; ++i)
        nState = kCrcTable[(nState ^ static_cast<unsigned char>(pData[i])) & 0xFF] ^ (nState >> 8);
    m_nState = nState;
}

std::string MarkText(const SWholeCopyMark& mark) {
    std::string strText;
    AppendHex(strText, mark.nLength, kLengthDigits);
    strText += '-';
    AppendHex(strText, mark.nChecksum, kChecksumDigits);
    strText += '-';
    strText += mark.strIdentity;
    return strText;
}

bool ReadMarkText(const std::string& strText, SWholeCopyMark& mark) {
    constexpr std::size_t nChecksumAt = kLengthDigits + 1;
    constexpr std::size_t nIdentityAt = nChecksumAt + kChecksumDigits + 1;
    std::uint64_t nChecksum = 0;
    // The dashes stand at 16 and 25 and the identity starts at 26, so the size test must come
    // before the indexing.
    if (!ReadHex(strText, 0, kLengthDigits, mark.nLength) || strText.size() <= nIdentityAt ||
        strText[kLengthDigits] != '-' ||
        !ReadHex(strText, nChecksumAt, kChecksumDigits, nChecksum) ||
        strText[nIdentityAt - 1] != '-')
        return false;
    mark.nChecksum = static_cast<std::uint32_t>(nChecksum);
    mark.strIdentity = strText.substr(nIdentityAt);
    // A false from here on leaves mark already overwritten.
    for (const char ch : mark.strIdentity) {
        if (HexDigitValue(ch) < 0)
            return false;
    }
    return true;
}

bool MarksBytes(const SWholeCopyMark& mark, const std::string& bytes) {
    CChecksum checksum;
    checksum.Add(bytes.data(), bytes.size());
    return mark.nLength == bytes.size() && mark.nChecksum == checksum.Value();
}
