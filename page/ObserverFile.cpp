#include "ObserverFile.h"

#include "classlib/Platform.h"
#include "classlib/WhiteSpace.h"
#include "WholeCopyMark.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr char kOldEndOfFile = 0x1A;

// The module's own files beside the observer file: "<file>.tarvimo-<stamp>.part" while a
// save writes it, "<file>.tarvimo-<stamp>.<mark>.whole" once it holds the whole new content
// and the file itself is being written in place (WholeCopyMark.h).
constexpr char kOwnInfix[] = ".tarvimo-";
constexpr char kPartSuffix[] = ".part";
constexpr char kWholeSuffix[] = ".whole";
constexpr int kNameTries = 8;

bool EndsWith(const std::string& str, const char* pszEnd) {
    const size_t nEnd = std::strlen(pszEnd);
    return str.size() >= nEnd && str.compare(str.size() - nEnd, nEnd, pszEnd) == 0;
}

// The tails of the whole copies among the tails of the module's files beside the file,
// newest first: the stamp, ordered by time, comes first in each.
std::vector<std::string> WholeCopies(std::vector<std::string> tails) {
    std::vector<std::string> copies;
    for (std::string& tail : tails) {
        if (EndsWith(tail, kWholeSuffix))
            copies.push_back(std::move(tail));
    }
    std::sort(copies.rbegin(), copies.rend());
    return copies;
}

// What a whole copy's name says of it: when its save began, and its mark.
struct SWholeCopyName {
    std::uint64_t nStarted = 0;
    SWholeCopyMark mark;
};

bool ReadWholeCopyName(const std::string& tail, SWholeCopyName& name) {
    const size_t nStampAt = std::strlen(kOwnInfix);
    const size_t nMarkAt = nStampAt + platform::kStampLength + 1;
    const size_t nSuffix = std::strlen(kWholeSuffix);
    return tail.size() > nMarkAt + nSuffix && tail[nMarkAt - 1] == '.' &&
           platform::TimeOfStamp(tail.substr(nStampAt), name.nStarted) &&
           ReadMarkText(tail.substr(nMarkAt, tail.size() - nMarkAt - nSuffix), name.mark);
}

// Files of saves that were cut short while writing them, among the tails of the module's
// files beside the file. A save still writing its file holds it open, so that it cannot be
// removed.
void RemoveLeftoverParts(const char* pszPath, const std::vector<std::string>& tails) {
    for (const std::string& tail : tails) {
        if (EndsWith(tail, kPartSuffix))
            platform::fs::Remove((pszPath + tail).c_str());
    }
}

// Removes every whole copy beside the file but the one named keep; false when one could
// not be listed or removed.
bool RemoveWholeCopies(const char* pszPath, const std::string& keep = std::string()) {
    std::vector<std::string> tails;
    if (!platform::fs::ListBeside(pszPath, kOwnInfix, tails))
        return false;
    bool bRemoved = true;
    for (const std::string& tail : WholeCopies(std::move(tails))) {
        if (pszPath + tail != keep)
            bRemoved = platform::fs::Remove((pszPath + tail).c_str()) && bRemoved;
    }
    return bRemoved;
}

// A new file of the module's own beside the file, holding the content; false when none
// could be made.
bool CreatePartFile(const char* pszPath, const platform::FileContent& content,
                    std::string& strPart) {
    for (int nTry = 0; nTry < kNameTries; ++nTry) {
        strPart = pszPath + (kOwnInfix + platform::UniqueStamp()) + kPartSuffix;
        switch (platform::CreateNewFile(strPart.c_str(), content)) {
        case platform::CreateResult::Created:
            return true;
        case platform::CreateResult::Exists:
            continue;
        case platform::CreateResult::Failed:
            return false;
        }
    }
    return false;
}

// A save's own new file, removed again unless the save hands it on. A removal that fails
// for want of memory leaves it to the next load.
class CNewFile {
public:
    explicit CNewFile(std::string strPath) noexcept : m_strPath(std::move(strPath)) {}
    ~CNewFile() {
        if (m_bHandedOn)
            return;
        try {
            platform::fs::Remove(m_strPath.c_str());
        } catch (...) {
        }
    }
    CNewFile(const CNewFile&) = delete;
    CNewFile& operator=(const CNewFile&) = delete;

    const std::string& Path() const { return m_strPath; }
    void HandOn() { m_bHandedOn = true; }

private:
    std::string m_strPath;
    bool m_bHandedOn = false;
};

// The length and checksum of the content.
SWholeCopyMark MarkOf(const platform::FileContent& content) {
    SWholeCopyMark mark;
    CChecksum checksum;
    content([&](const char* pData, std::size_t nSize) {
        checksum.Add(pData, nSize);
        mark.nLength += nSize;
        return true;
    });
    mark.nChecksum = checksum.Value();
    return mark;
}

// The file cannot be replaced: the new content, already whole in the part file, becomes the
// whole copy, and stays until the file itself has been written and flushed. Copies of
// earlier saves go once it stands, before the file is touched: a file that came to hold a
// start of one of them must not bring it back, and until this copy stands they may be the
// only whole list there is.
bool WriteInPlace(const char* pszPath, CNewFile& part, const platform::FileContent& content) {
    SWholeCopyMark mark = MarkOf(content);
    const std::string strStem =
        part.Path().substr(0, part.Path().size() - std::strlen(kPartSuffix));
    std::string strWhole;
    const auto makeCopy = [&](const platform::fs::SFileState& state) {
        mark.strIdentity = state.strIdentity;
        strWhole = strStem + "." + MarkText(mark) + kWholeSuffix;
        if (!platform::fs::Rename(part.Path().c_str(), strWhole.c_str()))
            return false;
        part.HandOn();
        return RemoveWholeCopies(pszPath, strWhole);
    };
    switch (platform::OverwriteFile(pszPath, content, makeCopy)) {
    case platform::OverwriteResult::Written:
        platform::fs::Remove(strWhole.c_str());
        return true;
    case platform::OverwriteResult::NotOpened:
    case platform::OverwriteResult::Failed:
        break; // any copy made stands for the next load to take
    }
    return false;
}

// Splits bytes that come a piece at a time into the list's lines. Each line is trimmed
// before its string is made, so that its bytes are copied once; only a line that runs on
// from one piece into the next is gathered first.
class CLineSplitter {
public:
    explicit CLineSplitter(CStringList& list) : m_list(list) {}

    void Take(const char* pData, std::size_t nSize) {
        const char* p = pData;
        const char* const pEnd = pData + nSize;
        while (const void* pFound = std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p))) {
            const char* const pFeed = static_cast<const char*>(pFound);
            if (m_strRunOn.empty()) {
                AddLine(p, pFeed);
            } else {
                m_strRunOn.append(p, pFeed);
                AddRunOn();
            }
            p = pFeed + 1;
        }
        m_strRunOn.append(p, pEnd);
    }

    // The bytes after the last line feed are the last line, if there are any. Only they can
    // hold the last byte.
    void Finish() {
        if (!m_strRunOn.empty() && m_strRunOn.back() == kOldEndOfFile)
            m_strRunOn.pop_back();
        if (!m_strRunOn.empty())
            AddRunOn();
    }

private:
    void AddLine(const char* pLine, const char* pEnd) {
        int nStart = 0;
        int nEnd = static_cast<int>(pEnd - pLine);
        TrimRange(pLine, nStart, nEnd);
        m_list.AddTail(pLine + nStart, nEnd - nStart);
    }
    void AddRunOn() {
        AddLine(m_strRunOn.data(), m_strRunOn.data() + m_strRunOn.size());
        m_strRunOn.clear();
    }

    CStringList& m_list;
    std::string m_strRunOn; // the start of a line whose line feed has not come yet
};

// The file's lines in a list of their own, which replaces the list's lines once the whole
// file has been read: one that fails part way changes nothing.
platform::ReadResult ReadLines(const char* pszPath, CStringList& list) {
    CStringList lines;
    CLineSplitter splitter(lines);
    const platform::ReadResult result = platform::ReadFileInPieces(
        pszPath, [&](const char* pData, std::size_t nSize) { splitter.Take(pData, nSize); });
    if (result == platform::ReadResult::Read) {
        splitter.Finish();
        list.Swap(lines);
    }
    return result;
}

// Gathers bytes into pieces of a buffer's size for the writer, so that a save makes a few
// large writes and needs no room of the file's size.
class CPieceGatherer {
public:
    explicit CPieceGatherer(const platform::PieceWriter& write) : m_write(write) {}

    // Inline for the usual case, a run that fits in the room left.
    bool Put(const char* p, std::size_t n) {
        if (n > sizeof m_buffer - m_nUsed)
            return PutAcross(p, n);
        std::memcpy(m_buffer + m_nUsed, p, n);
        m_nUsed += n;
        return true;
    }
    bool Flush() {
        const std::size_t nUsed = std::exchange(m_nUsed, 0);
        return nUsed == 0 || m_write(m_buffer, nUsed);
    }

private:
    bool PutAcross(const char* p, std::size_t n) {
        while (n > 0) {
            if (m_nUsed == sizeof m_buffer && !Flush())
                return false;
            const std::size_t nTake = std::min(n, sizeof m_buffer - m_nUsed);
            std::memcpy(m_buffer + m_nUsed, p, nTake);
            m_nUsed += nTake;
            p += nTake;
            n -= nTake;
        }
        return true;
    }

    const platform::PieceWriter& m_write;
    std::size_t m_nUsed = 0;
    char m_buffer[platform::kFilePieceSize];
};

// The list's bytes for the file, handed to write in pieces. A line feed inside a line gains
// its carriage return; such lines are rare.
bool WriteObserverLines(const CStringList& list, const platform::PieceWriter& write) {
    CPieceGatherer gatherer(write);
    const auto putEndedRun = [&](const char* p, const char* pEnd) {
        return gatherer.Put(p, static_cast<std::size_t>(pEnd - p)) && gatherer.Put("\r\n", 2);
    };
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString& strLine = list.GetNext(pos);
        const char* p = strLine.GetString();
        const char* const pEnd = p + strLine.GetLength();
        while (const void* pFound = std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p))) {
            const char* const pFeed = static_cast<const char*>(pFound);
            if (!putEndedRun(p, pFeed))
                return false;
            p = pFeed + 1;
        }
        if (!putEndedRun(p, pEnd))
            return false;
    }
    return gatherer.Flush();
}

// The list's bytes as a file's content.
platform::FileContent ContentOf(const CStringList& list) {
    return [&list](const platform::PieceWriter& write) { return WriteObserverLines(list, write); };
}

// What an in-place write of the copy's bytes can have left in the file, which it emptied
// first: no more than the copy's bytes, each sector of them either there or, where the disk
// kept a later write but lost an earlier one, zeros.
bool IsLeftByItsWrite(const std::string& fileBytes, const std::string& copyBytes) {
    constexpr std::size_t kSector = 512;
    if (fileBytes.size() > copyBytes.size())
        return false;
    for (std::size_t nAt = 0; nAt < fileBytes.size(); nAt += kSector) {
        const std::size_t nSize = std::min(kSector, fileBytes.size() - nAt);
        if (fileBytes.compare(nAt, nSize, copyBytes, nAt, nSize) != 0 &&
            fileBytes.find_first_not_of('\0', nAt) < nAt + nSize)
            return false;
    }
    return true;
}

// The list's lines in place of its own.
void TakeLines(const std::string& bytes, CStringList& list) {
    CStringList lines;
    SplitObserverText(bytes.data(), bytes.size(), lines);
    list.Swap(lines);
}

enum class CopyVerdict {
    Take,       // the list the user last accepted, which the file was being written from
    Done,       // the file was written whole after all
    Drop,       // incomplete, damaged, or not written for the file as it stands
    Unreadable, // no telling
};

// A whole copy is taken only when its mark shows it complete and the file beside it is what
// its in-place write left: the same file, untouched since the save began or holding what
// the write of the copy's bytes can have left. A file replaced or written since is newer
// than any copy.
CopyVerdict JudgeCopy(const std::string& strCopy, const SWholeCopyName& name,
                      const std::string& fileBytes, const platform::fs::SFileState& fileState,
                      std::string& copyBytes) {
    switch (platform::ReadWholeFile(strCopy.c_str(), copyBytes)) {
    case platform::ReadResult::Read:
        break;
    case platform::ReadResult::Missing:
        return CopyVerdict::Drop;
    case platform::ReadResult::Folder:
    case platform::ReadResult::Failed:
        return CopyVerdict::Unreadable;
    }
    if (!MarksBytes(name.mark, copyBytes) || fileState.strIdentity != name.mark.strIdentity)
        return CopyVerdict::Drop;
    if (copyBytes == fileBytes)
        return CopyVerdict::Done;
    return fileState.nLastWrite <= name.nStarted || IsLeftByItsWrite(fileBytes, copyBytes)
               ? CopyVerdict::Take
               : CopyVerdict::Drop;
}

// Whole copies stand beside the file, newest first: an in-place write was cut short, or its
// copy could not be removed after it. The newest one that can be taken is taken and kept
// until a save has put it in place; the others can never be taken and are removed.
ObserverLoad LoadBesideCopies(const char* pszPath, const std::vector<std::string>& copies,
                              CStringList& list) {
    std::string fileBytes;
    platform::fs::SFileState fileState;
    const platform::ReadResult eFile = platform::ReadWholeFile(pszPath, fileBytes, &fileState);
    if (eFile == platform::ReadResult::Folder || eFile == platform::ReadResult::Failed)
        return ObserverLoad::Unreadable; // the copies stay for a page that can tell
    for (auto it = copies.begin(); it != copies.end(); ++it) {
        const std::string strCopy = pszPath + *it;
        SWholeCopyName name;
        std::string copyBytes;
        const CopyVerdict eVerdict = ReadWholeCopyName(*it, name)
                                         ? JudgeCopy(strCopy, name, fileBytes, fileState, copyBytes)
                                         : CopyVerdict::Drop;
        switch (eVerdict) {
        case CopyVerdict::Take:
            for (auto itOlder = it + 1; itOlder != copies.end(); ++itOlder)
                platform::fs::Remove((pszPath + *itOlder).c_str());
            TakeLines(copyBytes, list);
            return ObserverLoad::Recovered;
        case CopyVerdict::Unreadable:
            return ObserverLoad::Unreadable;
        case CopyVerdict::Done:
        case CopyVerdict::Drop:
            platform::fs::Remove(strCopy.c_str());
            break;
        }
    }
    if (eFile == platform::ReadResult::Missing)
        return ObserverLoad::Missing;
    TakeLines(fileBytes, list);
    return ObserverLoad::Read;
}

} // namespace

void SplitObserverText(const char* pData, std::size_t nSize, CStringList& list) {
    CLineSplitter splitter(list);
    splitter.Take(pData, nSize);
    splitter.Finish();
}

std::string JoinObserverLines(const CStringList& list) {
    std::string bytes;
    WriteObserverLines(list, [&](const char* pData, std::size_t nSize) {
        bytes.append(pData, nSize);
        return true;
    });
    return bytes;
}

ObserverLoad LoadObserverFile(const char* pszPath, CStringList& list) {
    std::vector<std::string> tails;
    // Without a look at the folder there is no telling whether a save was cut short.
    if (!platform::fs::ListBeside(pszPath, kOwnInfix, tails))
        return ObserverLoad::Unreadable;
    // One look at the folder serves both: removing a part never touches a whole copy.
    RemoveLeftoverParts(pszPath, tails);
    const std::vector<std::string> copies = WholeCopies(std::move(tails));
    if (copies.empty()) {
        switch (ReadLines(pszPath, list)) {
        case platform::ReadResult::Read:
            return ObserverLoad::Read;
        case platform::ReadResult::Missing:
            return ObserverLoad::Missing;
        case platform::ReadResult::Folder:
        case platform::ReadResult::Failed:
            break;
        }
        return ObserverLoad::Unreadable;
    }
    return LoadBesideCopies(pszPath, copies, list);
}

bool SaveObserverFile(const char* pszPath, const CStringList& list) {
    const platform::FileContent content = ContentOf(list);
    std::string strPart;
    if (!CreatePartFile(pszPath, content, strPart))
        return false;
    CNewFile part(std::move(strPart));
    switch (platform::fs::Replace(part.Path().c_str(), pszPath)) {
    case platform::fs::Failure::None:
        part.HandOn();
        // A copy left now is never taken: the file it was written for is gone.
        RemoveWholeCopies(pszPath);
        return true;
    case platform::fs::Failure::Held:
        return WriteInPlace(pszPath, part, content);
    default:
        return false;
    }
}

bool CreateObserverFile(const char* pszPath, const CStringList& list) {
    return platform::CreateNewFile(pszPath, ContentOf(list)) == platform::CreateResult::Created;
}
