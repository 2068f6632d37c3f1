// The mark a whole copy of the observer file carries in its name, by which a load knows it
// for complete, and for the copy that the file beside it was being written from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SWholeCopyMark {
    std::uint64_t nLength = 0;
    std::uint32_t nChecksum = 0; // CRC-32 of the copy's bytes
    // The observer file's identity (platform::fs::SFileState) when its in-place write began:
    // once it has been replaced, the copy is not its own.
    std::string strIdentity;
};

// CRC-32 of bytes that come a piece at a time.
class CChecksum {
public:
    void Add(const char* pData, std::size_t nSize);
    std::uint32_t Value() const { return ~m_nState; }

private:
    std::uint32_t m_nState = 0xFFFFFFFFu;
};

// "<length>-<checksum>-<identity>", fit for a file name.
std::string MarkText(const SWholeCopyMark& mark);
// The mark of a text MarkText made; false for any other text.
bool ReadMarkText(const std::string& strText, SWholeCopyMark& mark);
// True when the bytes are those the mark was made of.
bool MarksBytes(const SWholeCopyMark& mark, const std::string& bytes);
