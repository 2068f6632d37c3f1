// An in-memory file system in place of the POSIX one (classlib/FileSystemPosix.cpp), for a
// native test program of its own: it keeps, for each file, what was flushed and what was only
// written since, so that a test can cut the power before any call and see each state the
// disk may then be found in; or it makes one chosen call fail. Every call of the file system,
// Now and ProcessId among them, is one step and moves the clock by one.
#pragma once

#include "classlib/FileSystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace simulated {

// A file as the disk holds it.
struct SStoredFile {
    std::string bytes;
    std::uint64_t nLastWrite = 0;
    std::uint64_t nIdentity = 0;
};

// What a fresh start finds: folders, files by path ('/' between names), and the clock and the
// identities going on from where they were.
struct SDisk {
    std::set<std::string> folders;
    std::map<std::string, SStoredFile> files;
    std::uint64_t nClock = 0;
    std::uint64_t nIdentities = 0;
};

enum class Fault {
    Fail,  // the call fails with Failure::Other
    Short, // a read or write does half its bytes; any other call goes through
};

class CFileSystem {
public:
    // The file system's calls go to this one while it lives. Replace answers Held for the
    // paths in held, as when another program holds the file open.
    explicit CFileSystem(const SDisk& disk, std::set<std::string> held = {});
    ~CFileSystem();
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    // The call numbered nCall (from 0) and every one after it fail: the power is gone, and
    // nothing more reaches the disk.
    void CutPowerBefore(long nCall);
    // Only the call numbered nCall meets the fault.
    void FailCall(long nCall, Fault eFault);
    // Calls made so far.
    long Calls() const { return m_nCalls; }
    // The folder takes no new files, as one whose access allows only writing those there.
    void TakeNoNewFilesIn(const std::string& strFolder) { m_closedFolders.insert(strFolder); }

    // The disk as the calls see it now, as though everything written had reached it.
    SDisk Current() const;
    // States a power cut now may leave, each with what it kept. For each file the cut keeps the
    // flushed content and a prefix of the operations made since, the last write of which may be
    // torn at any of its sector boundaries; a new file
    // never flushed nor renamed may be gone. Not every combination across files: each prefix
    // of each file in turn, the others keeping nothing (and, when there are several,
    // everything) of theirs.
    void ForEachCutOutcome(
        const std::function<void(const SDisk& disk, const std::string& strKept)>& take) const;

    // The calls of FileSystem.h.
    platform::fs::Handle Open(const char* pszPath, platform::fs::Access eAccess,
                              platform::fs::Failure& eFailure);
    bool Read(platform::fs::Handle hFile, char* pBuffer, std::size_t nSize, std::size_t& nRead);
    bool Write(platform::fs::Handle hFile, const char* pData, std::size_t nSize,
               std::size_t& nWritten);
    bool Flush(platform::fs::Handle hFile);
    bool SetEnd(platform::fs::Handle hFile);
    bool Close(platform::fs::Handle hFile);
    std::uint64_t Now();
    bool QueryState(platform::fs::Handle hFile, platform::fs::SFileState& state);
    platform::fs::Failure Replace(const char* pszNewFile, const char* pszTarget);
    // No file here is linked.
    bool IsLinked(const char* pszPath);
    bool Rename(const char* pszPath, const char* pszNewPath);
    bool Remove(const char* pszPath);
    bool ListBeside(const char* pszPath, const char* pszInfix,
                    std::vector<platform::fs::SBesideFile>& files);
    unsigned long ProcessId();
    // No other process runs: the power cut ended them, and a fresh start follows. A failed
    // call leaves no telling.
    bool ProcessMayRun(unsigned long nProcessId, std::uint64_t nSince);

    // The one the calls go to now.
    static CFileSystem& Active();

private:
    static constexpr unsigned long kProcessId = 0x7E57;

    // A write at nAt, or a cut of the file's length to nAt.
    struct SOperation {
        std::uint64_t nAt = 0;
        std::string data;
        bool bSetEnd = false;
        std::uint64_t nTime = 0;
    };
    // How much of a file's unflushed operations a cut keeps: nWhole of them, and of the next
    // (a write) its bytes up to the file offset nTornEnd when that is not 0.
    struct SKept {
        bool bGone = false;
        std::size_t nWhole = 0;
        std::uint64_t nTornEnd = 0;
    };
    struct SLiveFile {
        SStoredFile durable; // what a cut keeps for certain
        std::vector<SOperation> unflushed;
        SStoredFile current; // the durable content with every unflushed operation done
        bool bNameLasting = true;
    };
    struct SOpenFile {
        std::shared_ptr<SLiveFile> file;
        platform::fs::Access eAccess = platform::fs::Access::Read;
        std::uint64_t nPosition = 0;
    };
    enum class Fate { Run, Fail, Short };

    Fate Begin();
    SOpenFile* Find(platform::fs::Handle hFile);
    // The open file a call of this fate works on: none when the call fails, the handle is not
    // open, or the file is open for reading and the call writes, or the other way round.
    SOpenFile* Usable(platform::fs::Handle hFile, Fate eFate, bool bWrites);
    void Apply(SLiveFile& file, SOperation operation);
    static std::vector<SKept> KeptChoices(const SLiveFile& file);
    static std::optional<SStoredFile> AfterCut(const SLiveFile& file, const SKept& kept);
    SDisk Outcome(bool bKeepAll, const std::string& strVaried, const SKept& kept) const;

    std::set<std::string> m_folders;
    std::map<std::string, std::shared_ptr<SLiveFile>> m_files;
    std::vector<std::optional<SOpenFile>> m_open; // by handle
    std::set<std::string> m_held;
    std::set<std::string> m_closedFolders;
    std::uint64_t m_nClock;
    std::uint64_t m_nIdentities;
    long m_nCalls = 0;
    long m_nCutBefore = -1;
    long m_nFaultAt = -1;
    Fault m_eFault = Fault::Fail;
    bool m_bPowerOff = false;
    CFileSystem* m_pPrevious;
};

} // namespace simulated
