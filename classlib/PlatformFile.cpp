// The file functions, written once on the file system's calls: what is flushed before what,
// and what a failure leaves behind, is decided here for every platform.
#include "Platform.h"
#include "HexText.h"
#include "UniqueHandle.h"

#include <atomic>

namespace platform {

namespace {

// An open file, closed at the end unless closed before.
struct SFileTraits {
    using Handle = fs::Handle;
    static Handle None() { return fs::kNoHandle; }
    static bool IsValid(Handle h) { return h != fs::kNoHandle; }
    static bool Close(Handle h) { return fs::Close(h); }
};
using CFile = CUniqueHandle<SFileTraits>;

// Hands the content a sink for its pieces and returns what the content returns, so a content must
// pass on a false from the sink. A write may take only part of a piece: if 6 of 10 bytes go out,
// the next turn writes the other 4.
bool WriteAll(fs::Handle hFile, const FileContent& content) {
    return content([hFile](const char* pData, std::size_t nSize) {
        while (nSize > 0) {
            std::size_t nWritten = 0;
            // Zero bytes written counts as a failure, as the loop would otherwise never end.
            if (!fs::Write(hFile, pData, nSize, nWritten) || nWritten == 0)
                return false;
            pData += nWritten;
            nSize -= nWritten;
        }
        return true;
    });
}

// The failure is looked at only when no valid handle came back; reasons other than Missing and
// Folder become Failed.
ReadResult OpenForReading(const char* pszPath, CFile& file) {
    fs::Failure eFailure = fs::Failure::None;
    file.Reset(fs::Open(pszPath, fs::Access::Read, eFailure));
    if (file.IsValid())
        return ReadResult::Read;
    return eFailure == fs::Failure::Missing  ? ReadResult::Missing
           : eFailure == fs::Failure::Folder ? ReadResult::Folder
                                             : ReadResult::Failed;
}

} // namespace

// Pieces already given to take stay given when a later read fails, so a caller must drop them
// unless Read is returned. An empty file gives Read without a call of take.
ReadResult ReadFileInPieces(const char* pszPath,
                            const std::function<void(const char*, std::size_t)>& take,
                            fs::SFileState* pState, fs::SFileState* pAfter) {
    CFile file;
    const ReadResult eOpened = OpenForReading(pszPath, file);
    if (eOpened != ReadResult::Read)
        return eOpened;
    // Asked of the open handle before the first read, and again into pAfter at the end, so that a
    // caller can compare the two.
    if (pState && !fs::QueryState(file.Get(), *pState))
        return ReadResult::Failed;
    char buffer[kFilePieceSize];
    for (;;) {
        std::size_t nRead = 0;
        if (!fs::Read(file.Get(), buffer, sizeof buffer, nRead))
            return ReadResult::Failed;
        if (nRead == 0)
            return pAfter && !fs::QueryState(file.Get(), *pAfter) ? ReadResult::Failed
                                                                  : ReadResult::Read;
        take(buffer, nRead);
    }
}

// Appends to bytes without clearing them; after Failed they may hold part of the file.
ReadResult ReadWholeFile(const char* pszPath, std::string& bytes, fs::SFileState* pState,
                         fs::SFileState* pAfter) {
    return ReadFileInPieces(
        pszPath, [&](const char* pData, std::size_t nSize) { bytes.append(pData, nSize); }, pState,
        pAfter);
}

ReadResult StateOfFile(const char* pszPath, fs::SFileState& state) {
    CFile file;
    const ReadResult eOpened = OpenForReading(pszPath, file);
    if (eOpened == ReadResult::Read && !fs::QueryState(file.Get(), state))
        return ReadResult::Failed;
    return eOpened;
}

// A failed open leaves a file of that name alone; a later failure removes the file, which this
// call itself made.
CreateResult CreateNewFile(const char* pszPath, const FileContent& content) {
    fs::Failure eFailure = fs::Failure::None;
    CFile file(fs::Open(pszPath, fs::Access::CreateNew, eFailure));
    if (!file.IsValid())
        return eFailure == fs::Failure::Exists   ? CreateResult::Exists
               : eFailure == fs::Failure::Denied ? CreateResult::Denied
                                                 : CreateResult::Failed;
    // Flushed before anything can put it in another file's place: a power cut after a
    // replace must not find the name pointing at content that was never on the disk.
    const bool bWritten = WriteAll(file.Get(), content) && fs::Flush(file.Get());
    // Close stands first so that it runs even when the writing failed, and the handle is given
    // back before Remove.
    if (file.Close() && bWritten)
        return CreateResult::Created;
    fs::Remove(pszPath);
    return CreateResult::Failed;
}

// beforeWriting sees the state before any change and may refuse with false, which also gives
// NotOpened. From then on the old content is given up: Failed does not restore it.
OverwriteResult OverwriteFile(const char* pszPath, const FileContent& content,
                              const std::function<bool(const fs::SFileState&)>& beforeWriting) {
    fs::Failure eFailure = fs::Failure::None;
    CFile file(fs::Open(pszPath, fs::Access::Overwrite, eFailure));
    fs::SFileState state;
    if (!file.IsValid() || !fs::QueryState(file.Get(), state) || !beforeWriting(state))
        return OverwriteResult::NotOpened;
    const bool bWritten =
        fs::SetEnd(file.Get()) && WriteAll(file.Get(), content) && fs::Flush(file.Get());
    return file.Close() && bWritten ? OverwriteResult::Written : OverwriteResult::Failed;
}

// The count is atomic, so threads of one process draw different numbers. ReadStamp relies on the
// layout of 16, 8 and 4 digits with two hyphens, 30 characters.
std::string UniqueStamp() {
    static std::atomic<unsigned> s_nCount{0};
    std::string strStamp;
    strStamp.reserve(kStampLength);
    AppendHex(strStamp, fs::Now(), 16);
    strStamp += '-';
    AppendHex(strStamp, fs::ProcessId(), 8);
    strStamp += '-';
    AppendHex(strStamp, ++s_nCount, 4);
    return strStamp;
}

// The fields start at 0, 17 and 26. The count must be readable but is not kept. On false,
// stamp.nTime may already have been changed.
bool ReadStamp(const std::string& strText, SStamp& stamp) {
    std::uint64_t nProcessId = 0;
    std::uint64_t nCount = 0;
    if (strText.size() != kStampLength || strText[16] != '-' || strText[25] != '-' ||
        !ReadHex(strText, 0, 16, stamp.nTime) || !ReadHex(strText, 17, 8, nProcessId) ||
        !ReadHex(strText, 26, 4, nCount))
        return false;
    stamp.nProcessId = static_cast<unsigned long>(nProcessId);
    return true;
}

} // namespace platform
