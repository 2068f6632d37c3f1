#include "ObserverFile.h"

#include "classlib/Platform.h"
#include "classlib/WhiteSpace.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr char kOldEndOfFile = 0x1A;

// The module's own files beside the observer file: "<file>.tarvimo-<stamp>.part" while a
// save writes it, "<file>.tarvimo-<stamp>.whole" once it holds the whole new content and the
// file itself is being written in place.
constexpr char kOwnInfix[] = ".tarvimo-";
constexpr char kPartSuffix[] = ".part";
constexpr char kWholeSuffix[] = ".whole";
constexpr int kNameTries = 8;

bool EndsWith(const std::string& str, const char* pszEnd) {
    const size_t nEnd = std::strlen(pszEnd);
    return str.size() >= nEnd && str.compare(str.size() - nEnd, nEnd, pszEnd) == 0;
}

// The tails of the whole copies among the tails of the module's files beside the file,
// oldest first.
std::vector<std::string> WholeCopies(std::vector<std::string> tails) {
    std::vector<std::string> copies;
    for (std::string& tail : tails) {
        if (EndsWith(tail, kWholeSuffix))
            copies.push_back(std::move(tail));
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

std::vector<std::string> WholeCopies(const char* pszPath) {
    return WholeCopies(platform::FindFilesBeside(pszPath, kOwnInfix));
}

// Files of saves that were cut short while writing them, among the tails of the module's
// files beside the file. A save still writing its file holds it open, so that it cannot be
// removed.
void RemoveLeftoverParts(const char* pszPath, const std::vector<std::string>& tails) {
    for (const std::string& tail : tails) {
        if (EndsWith(tail, kPartSuffix))
            platform::RemoveFile((pszPath + tail).c_str());
    }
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
            platform::RemoveFile(m_strPath.c_str());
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

// Once the file holds a whole list again, the copies kept for an earlier save are stale.
void RemoveWholeCopies(const char* pszPath) {
    for (const std::string& tail : WholeCopies(pszPath))
        platform::RemoveFile((pszPath + tail).c_str());
}

// The file cannot be replaced: the new content, already whole in strPart, becomes the
// whole copy, and stays until the file itself has been written and flushed.
bool WriteInPlace(const char* pszPath, CNewFile& part, const platform::FileContent& content) {
    const std::string strWhole =
        part.Path().substr(0, part.Path().size() - std::strlen(kPartSuffix)) + kWholeSuffix;
    if (!platform::RenameFile(part.Path().c_str(), strWhole.c_str()))
        return false;
    part.HandOn();
    switch (platform::OverwriteFile(pszPath, content)) {
    case platform::OverwriteResult::Written:
        RemoveWholeCopies(pszPath);
        return true;
    case platform::OverwriteResult::NotOpened:
        platform::RemoveFile(strWhole.c_str());
        return false;
    case platform::OverwriteResult::Failed:
        break; // the file may be part-written: the next load takes the whole copy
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
    // One look at the folder serves both: removing a part never touches a whole copy.
    std::vector<std::string> tails = platform::FindFilesBeside(pszPath, kOwnInfix);
    RemoveLeftoverParts(pszPath, tails);
    const std::vector<std::string> copies = WholeCopies(std::move(tails));
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        if (ReadLines((pszPath + *it).c_str(), list) == platform::ReadResult::Read)
            return ObserverLoad::Recovered;
    }
    switch (ReadLines(pszPath, list)) {
    case platform::ReadResult::Read:
        return ObserverLoad::Read;
    case platform::ReadResult::Missing:
        return ObserverLoad::Missing;
    case platform::ReadResult::Failed:
        break;
    }
    return ObserverLoad::Unreadable;
}

bool SaveObserverFile(const char* pszPath, const CStringList& list) {
    const platform::FileContent content = ContentOf(list);
    std::string strPart;
    if (!CreatePartFile(pszPath, content, strPart))
        return false;
    CNewFile part(std::move(strPart));
    switch (platform::ReplaceFileWith(part.Path().c_str(), pszPath)) {
    case platform::ReplaceResult::Replaced:
        part.HandOn();
        RemoveWholeCopies(pszPath);
        return true;
    case platform::ReplaceResult::HeldByOther:
        return WriteInPlace(pszPath, part, content);
    case platform::ReplaceResult::Failed:
        break;
    }
    return false;
}

bool CreateObserverFile(const char* pszPath, const CStringList& list) {
    return platform::CreateNewFile(pszPath, ContentOf(list)) == platform::CreateResult::Created;
}
