#include "ObserverFile.h"

#include "classlib/Platform.h"
#include "classlib/WhiteSpace.h"
#include "WholeCopyMark.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr char kOldEndOfFile = 0x1A;

// The module's own files beside the observer file: "<file>.tarvimo-<stamp>.part" while a
// save writes it, "<file>.tarvimo-<stamp>.<mark>.whole" once it holds the whole new content
// and the file itself is being written in place (WholeCopyMark.h). The bytes kept beside
// (kReplacedFileTail) are the user's, and no name of these.
constexpr char kOwnInfix[] = ".tarvimo-";
constexpr char kPartSuffix[] = ".part";
constexpr char kWholeSuffix[] = ".whole";
constexpr int kNameTries = 8;
// A load judges no more than the newest few whole copies, so that a folder holding many
// costs no more than one holding a few. A save removes every older copy before it makes
// its own, so more than one is there only when removals failed.
constexpr std::size_t kCopiesJudged = 4;
// A file that another program writes while a load reads it is read again, this many times
// in all.
constexpr int kReadTries = 4;

bool EndsWith(const std::string& str, const char* pszEnd) {
    const size_t nEnd = std::strlen(pszEnd);
    return str.size() >= nEnd && str.compare(str.size() - nEnd, nEnd, pszEnd) == 0;
}

// Saves of this process now running: a part file stamped with this process's number is one
// of theirs, or a leftover when there are none.
std::atomic<int> g_nSavesRunning{0};

class CSaveRunning {
public:
    CSaveRunning() noexcept { ++g_nSavesRunning; }
    ~CSaveRunning() { --g_nSavesRunning; }
    CSaveRunning(const CSaveRunning&) = delete;
    CSaveRunning& operator=(const CSaveRunning&) = delete;
};

// What a name of the module's own says: when its save began and in which process, and for
// a whole copy its mark.
struct SOwnName {
    platform::SStamp stamp;
    bool bWhole = false;
    SWholeCopyMark mark;
};

// False for a name that is not, whole, one the module gives its files: a user's own
// "observers.txt.tarvimo-notes.part" is no leftover of a save.
bool ReadOwnName(const std::string& tail, SOwnName& name) {
    const size_t nStampAt = std::strlen(kOwnInfix);
    const size_t nRestAt = nStampAt + platform::kStampLength;
    if (tail.size() < nRestAt || tail.compare(0, nStampAt, kOwnInfix) != 0 ||
        !platform::ReadStamp(tail.substr(nStampAt, platform::kStampLength), name.stamp))
        return false;
    const std::string rest = tail.substr(nRestAt);
    if (rest == kPartSuffix)
        return true;
    const size_t nSuffix = std::strlen(kWholeSuffix);
    name.bWhole = true;
    return rest.size() > nSuffix + 1 && rest[0] == '.' && EndsWith(rest, kWholeSuffix) &&
           ReadMarkText(rest.substr(1, rest.size() - 1 - nSuffix), name.mark);
}

// A whole copy beside the file, as the folder's listing found it.
struct SWholeCopy {
    std::string strPath;
    std::uint64_t nSize = 0;
    SOwnName name;
};

// A part file is left over once its save can no longer move it into place: no save of this
// process runs, or the process that stamped it has ended (one of its number that started
// after the stamp is another).
bool IsLeftover(const platform::SStamp& stamp, unsigned long nThisProcess) {
    return stamp.nProcessId == nThisProcess
               ? g_nSavesRunning == 0
               : !platform::fs::ProcessMayRun(stamp.nProcessId, stamp.nTime);
}

// One look at the folder serves both: the leftover part files among the module's own are
// removed, and its whole copies are given, newest first (the stamp, ordered by time, comes
// first in each name). A file of any other name is left alone.
std::vector<SWholeCopy> SortBeside(const char* pszPath,
                                   const std::vector<platform::fs::SBesideFile>& files) {
    std::vector<SWholeCopy> copies;
    const unsigned long nThisProcess = platform::fs::ProcessId();
    for (const platform::fs::SBesideFile& file : files) {
        SWholeCopy copy{pszPath + file.strTail, file.nSize, SOwnName()};
        if (!ReadOwnName(file.strTail, copy.name))
            continue;
        if (copy.name.bWhole)
            copies.push_back(std::move(copy));
        else if (IsLeftover(copy.name.stamp, nThisProcess))
            platform::fs::Remove(copy.strPath.c_str());
    }
    std::sort(copies.begin(), copies.end(),
              [](const SWholeCopy& a, const SWholeCopy& b) { return a.strPath > b.strPath; });
    return copies;
}

// Removes every whole copy beside the file but the one named keep; false when one could
// not be listed or removed.
bool RemoveWholeCopies(const char* pszPath, const std::string& keep = std::string()) {
    std::vector<platform::fs::SBesideFile> files;
    if (!platform::fs::ListBeside(pszPath, kOwnInfix, files))
        return false;
    bool bRemoved = true;
    for (const platform::fs::SBesideFile& file : files) {
        SOwnName name;
        const std::string strPath = pszPath + file.strTail;
        if (ReadOwnName(file.strTail, name) && name.bWhole && strPath != keep)
            bRemoved = platform::fs::Remove(strPath.c_str()) && bRemoved;
    }
    return bRemoved;
}

// A new file of the module's own beside the file, holding the content: Created, or why
// none could be made.
platform::CreateResult CreatePartFile(const char* pszPath, const platform::FileContent& content,
                                      std::string& strPart) {
    for (int nTry = 0; nTry < kNameTries; ++nTry) {
        strPart = pszPath + (kOwnInfix + platform::UniqueStamp()) + kPartSuffix;
        const platform::CreateResult eCreated = platform::CreateNewFile(strPart.c_str(), content);
        if (eCreated != platform::CreateResult::Exists)
            return eCreated;
    }
    return platform::CreateResult::Failed;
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

// The file cannot be replaced, or must not be (a link): the new content, already whole in
// the part file, becomes the whole copy, and stays until the file itself has been written
// and flushed. Copies of earlier saves go once it stands, before the file is touched: a file
// that came to hold a start of one of them must not bring it back, and until this copy
// stands they may be the only whole list there is.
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

bool SameVersion(const platform::fs::SFileState& state, const platform::fs::SFileState& other) {
    return state.nSize == other.nSize && state.nLastWrite == other.nLastWrite &&
           state.strIdentity == other.strIdentity;
}

// Reads the file from its start, again (after restart) when it was written while it was
// read, so that what was taken is what it held at one moment: another program may write it
// in place meanwhile. Failed when it never held still.
platform::ReadResult ReadSteadily(const char* pszPath, const std::function<void()>& restart,
                                  const std::function<void(const char*, std::size_t)>& take,
                                  platform::fs::SFileState& state) {
    for (int nTry = 0; nTry < kReadTries; ++nTry) {
        restart();
        platform::fs::SFileState after;
        const platform::ReadResult result =
            platform::ReadFileInPieces(pszPath, take, &state, &after);
        if (result != platform::ReadResult::Read || SameVersion(state, after))
            return result;
    }
    return platform::ReadResult::Failed;
}

// The file's lines in a list of their own, which replaces the list's lines once the whole
// file has been read: one that fails part way changes nothing.
platform::ReadResult ReadLines(const char* pszPath, CStringList& list,
                               platform::fs::SFileState& state) {
    CStringList lines;
    std::optional<CLineSplitter> splitter;
    const platform::ReadResult result = ReadSteadily(
        pszPath,
        [&] {
            CStringList().Swap(lines);
            splitter.emplace(lines);
        },
        [&](const char* pData, std::size_t nSize) { splitter->Take(pData, nSize); }, state);
    if (result == platform::ReadResult::Read) {
        splitter->Finish();
        list.Swap(lines);
    }
    return result;
}

// The file's bytes as they stood at one moment, as ReadSteadily reads them.
platform::ReadResult ReadFileBytes(const char* pszPath, std::string& bytes,
                                   platform::fs::SFileState& state) {
    return ReadSteadily(
        pszPath, [&] { bytes.clear(); },
        [&](const char* pData, std::size_t nSize) { bytes.append(pData, nSize); }, state);
}

// Keeps bytes that are about to be put out of place beside the file, under the one name the
// user guide gives, in place of any kept before; nothing for no bytes. False when they could
// not be kept.
bool KeepReplaced(const char* pszPath, const std::string& bytes) {
    if (bytes.empty())
        return true;
    const CSaveRunning running; // its part file is no leftover
    std::string strPart;
    if (CreatePartFile(
            pszPath,
            [&](const platform::PieceWriter& write) { return write(bytes.data(), bytes.size()); },
            strPart) != platform::CreateResult::Created)
        return false;
    CNewFile part(std::move(strPart));
    if (platform::fs::Replace(part.Path().c_str(),
                              (pszPath + std::string(kReplacedFileTail)).c_str()) !=
        platform::fs::Failure::None)
        return false;
    part.HandOn();
    return true;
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
// its in-place write left: the same file, untouched since the copy was made, or holding what
// the write of the copy's bytes can have left. A file replaced or written since is newer
// than any copy. Times are the disk's own, the file's against the copy's: the computer's
// clock, which stamped the name, may be set apart from the disk's. A copy whose length or
// file is not its mark's is never read.
CopyVerdict JudgeCopy(const SWholeCopy& copy, const std::string& fileBytes,
                      const platform::fs::SFileState& fileState, std::string& copyBytes) {
    if (copy.nSize != copy.name.mark.nLength || fileState.strIdentity != copy.name.mark.strIdentity)
        return CopyVerdict::Drop;
    platform::fs::SFileState copyState;
    switch (platform::ReadWholeFile(copy.strPath.c_str(), copyBytes, &copyState)) {
    case platform::ReadResult::Read:
        break;
    case platform::ReadResult::Missing:
        return CopyVerdict::Drop;
    case platform::ReadResult::Folder:
    case platform::ReadResult::Failed:
        return CopyVerdict::Unreadable;
    }
    if (!MarksBytes(copy.name.mark, copyBytes))
        return CopyVerdict::Drop;
    if (copyBytes == fileBytes)
        return CopyVerdict::Done;
    return fileState.nLastWrite <= copyState.nLastWrite || IsLeftByItsWrite(fileBytes, copyBytes)
               ? CopyVerdict::Take
               : CopyVerdict::Drop;
}

// Whole copies stand beside the file, newest first: an in-place write was cut short, or its
// copy could not be removed after it. The newest one that can be taken is taken and kept
// until a save has put it in place; the others judged can never be taken and are removed.
ObserverLoad LoadBesideCopies(const char* pszPath, const std::vector<SWholeCopy>& copies,
                              CStringList& list, ObserverVersion& version) {
    std::string fileBytes;
    platform::fs::SFileState fileState;
    const platform::ReadResult eFile = ReadFileBytes(pszPath, fileBytes, fileState);
    if (eFile == platform::ReadResult::Folder || eFile == platform::ReadResult::Failed)
        return ObserverLoad::Unreadable; // the copies stay for a page that can tell
    const auto judgedEnd =
        copies.begin() + static_cast<std::ptrdiff_t>(std::min(copies.size(), kCopiesJudged));
    for (auto it = copies.begin(); it != judgedEnd; ++it) {
        std::string copyBytes;
        switch (JudgeCopy(*it, fileBytes, fileState, copyBytes)) {
        case CopyVerdict::Take:
            // What the file holds may be another program's write that only looks like a
            // start of the copy: it is kept, or the copy is not taken.
            if (!KeepReplaced(pszPath, fileBytes))
                return ObserverLoad::Unreadable;
            for (auto itOlder = it + 1; itOlder != judgedEnd; ++itOlder)
                platform::fs::Remove(itOlder->strPath.c_str());
            TakeLines(copyBytes, list);
            version = fileState;
            return ObserverLoad::Recovered;
        case CopyVerdict::Unreadable:
            return ObserverLoad::Unreadable;
        case CopyVerdict::Done:
        case CopyVerdict::Drop:
            platform::fs::Remove(it->strPath.c_str());
            break;
        }
    }
    if (eFile == platform::ReadResult::Missing)
        return ObserverLoad::Missing;
    TakeLines(fileBytes, list);
    version = fileState;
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

ObserverLoad LoadObserverFile(const char* pszPath, CStringList& list, ObserverVersion* pVersion) {
    ObserverVersion version;
    ObserverVersion& seen = pVersion ? *pVersion : version;
    seen = ObserverVersion();
    std::vector<platform::fs::SBesideFile> files;
    // Without a look at the folder there is no telling whether a save was cut short.
    if (!platform::fs::ListBeside(pszPath, kOwnInfix, files))
        return ObserverLoad::Unreadable;
    const std::vector<SWholeCopy> copies = SortBeside(pszPath, files);
    if (copies.empty()) {
        platform::fs::SFileState state;
        switch (ReadLines(pszPath, list, state)) {
        case platform::ReadResult::Read:
            seen = state;
            return ObserverLoad::Read;
        case platform::ReadResult::Missing:
            return ObserverLoad::Missing;
        case platform::ReadResult::Folder:
        case platform::ReadResult::Failed:
            break;
        }
        return ObserverLoad::Unreadable;
    }
    return LoadBesideCopies(pszPath, copies, list, seen);
}

bool ObserverFileChangedSince(const char* pszPath, const ObserverVersion& version) {
    ObserverVersion now;
    switch (platform::StateOfFile(pszPath, now)) {
    case platform::ReadResult::Read:
        return !SameVersion(now, version);
    case platform::ReadResult::Missing:
        return !version.strIdentity.empty();
    case platform::ReadResult::Folder:
    case platform::ReadResult::Failed:
        break;
    }
    return true;
}

bool SaveObserverFile(const char* pszPath, const CStringList& list, const ObserverVersion* pRead) {
    const CSaveRunning running;
    if (pRead && ObserverFileChangedSince(pszPath, *pRead)) {
        // Written by another program or page since the list was read: its bytes are kept.
        std::string bytes;
        ObserverVersion now;
        const platform::ReadResult eRead = ReadFileBytes(pszPath, bytes, now);
        if ((eRead != platform::ReadResult::Read && eRead != platform::ReadResult::Missing) ||
            !KeepReplaced(pszPath, bytes))
            return false;
    }
    const platform::FileContent content = ContentOf(list);
    std::string strPart;
    switch (CreatePartFile(pszPath, content, strPart)) {
    case platform::CreateResult::Created:
        break;
    case platform::CreateResult::Denied:
        // The folder takes no new file, so there can be neither a new file nor a whole copy:
        // the file is written in place, else no edit could ever be saved there. A write cut
        // short then leaves a start of the list.
        return platform::OverwriteFile(pszPath, content, [](const platform::fs::SFileState&) {
                   return true;
               }) == platform::OverwriteResult::Written;
    case platform::CreateResult::Exists:
    case platform::CreateResult::Failed:
        return false;
    }
    CNewFile part(std::move(strPart));
    // A linked file is written through its link, in place, as a held one is.
    if (platform::fs::IsLinked(pszPath))
        return WriteInPlace(pszPath, part, content);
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
