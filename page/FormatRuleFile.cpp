#include "FormatRuleFile.h"

#include "TextEncoding.h"
#include "classlib/Platform.h"

#include <string>

namespace {

EFormatFile ReadRules(const char* pszPath, SFormatRules& rules) {
    std::string bytes;
    bool bTooLarge = false;
    const platform::ReadResult eRead =
        platform::ReadFileInPieces(pszPath, [&](const char* pData, std::size_t nSize) {
            // Read on to its end all the same, but never kept beyond the bound.
            bTooLarge = bTooLarge || bytes.size() + nSize > kMaxFormatFileSize;
            if (!bTooLarge)
                bytes.append(pData, nSize);
        });
    switch (eRead) {
    case platform::ReadResult::Missing:
        return EFormatFile::kMissing;
    case platform::ReadResult::Folder:
        return EFormatFile::kFolder;
    case platform::ReadResult::Failed:
        return EFormatFile::kUnreadable;
    case platform::ReadResult::Read:
        break;
    }
    if (bTooLarge)
        return EFormatFile::kTooLarge;
    const STextEncoding encoding = DetectEncoding(bytes);
    if (encoding.encoding != EEncoding::Gbk || encoding.bByteOrderMark)
        return EFormatFile::kNotGbk;
    rules = ReadFormatRules(bytes);
    return EFormatFile::kRead;
}

} // namespace

EFormatFile LoadFormatRules(const char* pszPath, SFormatRules& rules) {
    rules = SFormatRules();
    return ReadRules(pszPath, rules);
}
