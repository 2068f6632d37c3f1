/*
 * Plays a disk in memory behind the platform's file calls and works out what a power cut could
 * leave on it. The free functions at the end pass their calls to the active CFileSystem, whose
 * Begin counts each, moves the clock and decides whether it runs, fails or falls short. A file
 * keeps what the program sees, what is durable and the operations between the two; writes add to
 * those and a flush settles them. ForEachCutOutcome then replays parts of the unflushed operations
 * over the durable bytes. Cuts and faults must be set before the call they name.
 */
#include "SimulatedFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace simulated {

namespace {

using platform::fs::Access;
using platform::fs::Failure;
using platform::fs::Handle;
using platform::fs::kNoHandle;

// A write cut by the power keeps whole sectors of it, counted in file offsets: a cut tears
// it at every sector end within it.
constexpr std::uint64_t kSectorSize = 512;

// Simulators nest: each remembers the one before it and puts it back, so they must be destroyed in
// reverse order of construction, or this would point at a dead one.
CFileSystem* g_pActive = nullptr;

std::string FolderOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? std::string(".") : strPath.substr(0, nSlash);
}

bool StartsWith(const std::string& str, const std::string& start) {
    return str.compare(0, start.size(), start) == 0;
}

// Does a write, or a cut of the length to nAt, to the file as stored.
void Perform(SStoredFile& file, const std::string& data, std::uint64_t nAt, bool bSetEnd,
             std::uint64_t nTime) {
    if (bSetEnd) {
        file.bytes.resize(nAt);
    } else {
        // Past the end the gap fills with zero bytes: 2 bytes at 5 in a file of 3 give 7, with
        // bytes 3 and 4 zero. Without the growth, replace would throw for an nAt beyond the size.
        if (file.bytes.size() < nAt + data.size())
            file.bytes.resize(nAt + data.size());
        file.bytes.replace(nAt, data.size(), data);
    }
    file.nLastWrite = nTime;
}

} // namespace

// Files on the given disk start settled: seen and durable bytes alike, nothing unflushed, the name
// lasting. Clock and identity counter go on from the disk's, so a run on a cut disk neither goes
// back in time nor hands out an identity twice.
CFileSystem::CFileSystem(const SDisk& disk, std::set<std::string> held)
    : m_folders(disk.folders), m_held(std::move(held)), m_nClock(disk.nClock),
      m_nIdentities(disk.nIdentities), m_pPrevious(g_pActive) {
    for (const auto& [strPath, stored] : disk.files)
        m_files.emplace(strPath, std::make_shared<SLiveFile>(SLiveFile{stored, {}, stored, true}));
    g_pActive = this;
}

CFileSystem::~CFileSystem() {
    g_pActive = m_pPrevious;
}

CFileSystem& CFileSystem::Active() {
    if (!g_pActive) {
        std::fputs("a file system call with no simulated file system in place\n", stderr);
        std::abort();
    }
    return *g_pActive;
}

void CFileSystem::CutPowerBefore(long nCall) {
    m_nCutBefore = nCall;
}

// Only this one call goes wrong and the later ones run again, unlike a cut; where both name the
// same call, the cut wins.
void CFileSystem::FailCall(long nCall, Fault eFault) {
    m_nFaultAt = nCall;
    m_eFault = eFault;
}

// Counts and ticks even for calls that fail or come after the cut, the first being number 0, so a
// test can compare Calls() with its cut to see whether that was reached.
CFileSystem::Fate CFileSystem::Begin() {
    const long nCall = m_nCalls++;
    ++m_nClock;
    if (nCall == m_nCutBefore)
        m_bPowerOff = true;
    if (m_bPowerOff)
        return Fate::Fail;
    if (nCall != m_nFaultAt)
        return Fate::Run;
    // Short halves a read or a write; the other calls test only for Fail and run as usual.
    return m_eFault == Fault::Fail ? Fate::Fail : Fate::Short;
}

CFileSystem::SOpenFile* CFileSystem::Find(Handle hFile) {
    if (hFile < 0 || static_cast<std::size_t>(hFile) >= m_open.size() ||
        !m_open[static_cast<std::size_t>(hFile)])
        return nullptr;
    return &*m_open[static_cast<std::size_t>(hFile)];
}

CFileSystem::SOpenFile* CFileSystem::Usable(Handle hFile, Fate eFate, bool bWrites) {
    SOpenFile* pOpen = Find(hFile);
    // Handles go one way: the comparison refuses a Read handle to a writer (true == true) and any
    // other to a reader (false == false).
    if (eFate == Fate::Fail || !pOpen || (pOpen->eAccess == Access::Read) == bWrites)
        return nullptr;
    return pOpen;
}

void CFileSystem::Apply(SLiveFile& file, SOperation operation) {
    // The stamp stays with the operation so that a replay after a cut gives the file the write
    // time the program saw.
    operation.nTime = m_nClock;
    Perform(file.current, operation.data, operation.nAt, operation.bSetEnd, operation.nTime);
    file.unflushed.push_back(std::move(operation));
}

Handle CFileSystem::Open(const char* pszPath, Access eAccess, Failure& eFailure) {
    eFailure = Failure::None;
    if (Begin() == Fate::Fail) {
        eFailure = Failure::Other;
        return kNoHandle;
    }
    const std::string strPath = pszPath;
    if (!m_folders.count(FolderOf(strPath))) {
        eFailure = Failure::Missing;
        return kNoHandle;
    }
    auto it = m_files.find(strPath);
    if (it != m_files.end() && eAccess == Access::CreateNew) {
        eFailure = Failure::Exists;
        return kNoHandle;
    }
    if (it == m_files.end()) {
        if (eAccess == Access::Read) {
            eFailure = Failure::Missing;
            return kNoHandle;
        }
        if (m_closedFolders.count(FolderOf(strPath))) {
            eFailure = Failure::Denied;
            return kNoHandle;
        }
        // Its name, too, lasts only once the file is flushed or renamed.
        SStoredFile empty{std::string(), m_nClock, ++m_nIdentities};
        // Durable as an empty file whose name does not last yet, so a cut may leave it empty or
        // not there at all.
        it = m_files
                 .emplace(strPath, std::make_shared<SLiveFile>(SLiveFile{empty, {}, empty, false}))
                 .first;
    }
    std::size_t nHandle = 0;
    while (nHandle < m_open.size() && m_open[nHandle])
        ++nHandle;
    if (nHandle == m_open.size())
        m_open.emplace_back();
    // Opening cuts nothing off an existing file: its old bytes stay until overwritten or cut by
    // SetEnd. The shared pointer keeps the contents usable through this handle after the name is
    // removed or replaced.
    m_open[nHandle] = SOpenFile{it->second, eAccess, 0};
    return static_cast<Handle>(nHandle);
}

bool CFileSystem::Read(Handle hFile, char* pBuffer, std::size_t nSize, std::size_t& nRead) {
    nRead = 0;
    const Fate eFate = Begin();
    SOpenFile* pOpen = Usable(hFile, eFate, false);
    if (!pOpen)
        return false;
    const std::string& bytes = pOpen->file->current.bytes;
    if (pOpen->nPosition < bytes.size())
        nRead = std::min<std::size_t>(nSize, bytes.size() - pOpen->nPosition);
    // A short read of 100 bytes gives 50, but 1 stays 1, since a true return with nRead 0 means
    // the end of the file.
    if (eFate == Fate::Short && nRead > 1)
        nRead /= 2;
    std::memcpy(pBuffer, bytes.data() + pOpen->nPosition, nRead);
    pOpen->nPosition += nRead;
    return true;
}

bool CFileSystem::Write(Handle hFile, const char* pData, std::size_t nSize, std::size_t& nWritten) {
    nWritten = 0;
    const Fate eFate = Begin();
    SOpenFile* pOpen = Usable(hFile, eFate, true);
    if (!pOpen)
        return false;
    // Short still returns true, so only nWritten tells: 10 bytes become 5, and the next write goes
    // on from there.
    nWritten = eFate == Fate::Short && nSize > 1 ? nSize / 2 : nSize;
    Apply(*pOpen->file, SOperation{pOpen->nPosition, std::string(pData, nWritten), false, 0});
    pOpen->nPosition += nWritten;
    return true;
}

bool CFileSystem::Flush(Handle hFile) {
    const Fate eFate = Begin();
    SOpenFile* pOpen = Usable(hFile, eFate, true);
    if (!pOpen)
        return false;
    SLiveFile& file = *pOpen->file;
    // These go together: operations left in the list would be replayed over bytes that already
    // hold them. The list belongs to the file, so writes made through other handles are settled
    // too.
    file.durable = file.current;
    file.unflushed.clear();
    file.bNameLasting = true;
    return true;
}

bool CFileSystem::SetEnd(Handle hFile) {
    const Fate eFate = Begin();
    SOpenFile* pOpen = Usable(hFile, eFate, true);
    if (!pOpen)
        return false;
    Apply(*pOpen->file, SOperation{pOpen->nPosition, std::string(), true, 0});
    return true;
}

bool CFileSystem::Close(Handle hFile) {
    const Fate eFate = Begin();
    if (!Find(hFile))
        return false;
    // The slot is freed even if the call then reports failure, so the handle is dead either way.
    // Closing settles nothing: unflushed operations can still be lost in a cut.
    m_open[static_cast<std::size_t>(hFile)].reset();
    return eFate != Fate::Fail;
}

std::uint64_t CFileSystem::Now() {
    Begin();
    return m_nClock;
}

bool CFileSystem::QueryState(Handle hFile, platform::fs::SFileState& state) {
    const Fate eFate = Begin();
    const SOpenFile* pOpen = Find(hFile);
    if (eFate == Fate::Fail || !pOpen)
        return false;
    state.nSize = pOpen->file->current.bytes.size();
    state.nLastWrite = pOpen->file->current.nLastWrite;
    char szIdentity[17];
    std::snprintf(szIdentity, sizeof szIdentity, "%016llX",
                  static_cast<unsigned long long>(pOpen->file->current.nIdentity));
    state.strIdentity = szIdentity;
    return true;
}

Failure CFileSystem::Replace(const char* pszNewFile, const char* pszTarget) {
    if (Begin() == Fate::Fail)
        return Failure::Other;
    const auto it = m_files.find(pszNewFile);
    if (it == m_files.end())
        return Failure::Other;
    if (m_held.count(pszTarget))
        return Failure::Held;
    // This copy keeps the file alive across the erase. The new name lasts at once, yet unflushed
    // contents can still be lost, so a caller that wants the new bytes under pszTarget after a cut
    // has to flush them first.
    const std::shared_ptr<SLiveFile> file = it->second;
    m_files.erase(it);
    file->bNameLasting = true;
    m_files[pszTarget] = file;
    return Failure::None;
}

bool CFileSystem::IsLinked(const char*) {
    Begin();
    return false;
}

bool CFileSystem::Rename(const char* pszPath, const char* pszNewPath) {
    if (Begin() == Fate::Fail)
        return false;
    const auto it = m_files.find(pszPath);
    // Unlike Replace, this stops at an existing pszNewPath.
    if (it == m_files.end() || m_files.count(pszNewPath))
        return false;
    const std::shared_ptr<SLiveFile> file = it->second;
    m_files.erase(it);
    file->bNameLasting = true;
    m_files.emplace(pszNewPath, file);
    return true;
}

bool CFileSystem::Remove(const char* pszPath) {
    return Begin() != Fate::Fail && m_files.erase(pszPath) == 1;
}

bool CFileSystem::ListBeside(const char* pszPath, const char* pszInfix,
                             std::vector<platform::fs::SBesideFile>& files) {
    if (Begin() == Fate::Fail)
        return false;
    const std::string strStart = std::string(pszPath) + pszInfix;
    for (const auto& entry : m_files) {
        // For "d/a" and ".t", "d/a.t1" is listed as ".t1"; the folder test leaves out "d/a.t/x",
        // which starts the same.
        if (StartsWith(entry.first, strStart) && FolderOf(entry.first) == FolderOf(pszPath))
            files.push_back(
                {entry.first.substr(std::strlen(pszPath)), entry.second->current.bytes.size()});
    }
    return true;
}

unsigned long CFileSystem::ProcessId() {
    Begin();
    return kProcessId;
}

// Neither argument matters: the answer is no, except that a failed call answers that the process
// may run.
bool CFileSystem::ProcessMayRun(unsigned long, std::uint64_t) {
    return Begin() == Fate::Fail;
}

SDisk CFileSystem::Current() const {
    SDisk disk{m_folders, {}, m_nClock, m_nIdentities};
    for (const auto& [strPath, file] : m_files)
        disk.files.emplace(strPath, file->current);
    return disk;
}

std::vector<CFileSystem::SKept> CFileSystem::KeptChoices(const SLiveFile& file) {
    std::vector<SKept> choices;
    // Operations last in order, so a choice is how many were kept whole, from none to all, with
    // perhaps a part of the next write.
    for (std::size_t i = 0; i <= file.unflushed.size(); ++i) {
        choices.push_back(SKept{false, i, 0});
        if (i == file.unflushed.size() || file.unflushed[i].bSetEnd)
            continue;
        const SOperation& write = file.unflushed[i];
        // The first sector end strictly after the start: 1000 bytes at 100 end at 1100 and tear at
        // 512 and 1024. A tear at nEnd itself would equal the next whole choice, and no tear falls
        // at 0, which leaves 0 free to mean none.
        const std::uint64_t nFirst = (write.nAt / kSectorSize + 1) * kSectorSize;
        const std::uint64_t nEnd = write.nAt + write.data.size();
        for (std::uint64_t nTorn = nFirst; nTorn < nEnd; nTorn += kSectorSize)
            choices.push_back(SKept{false, i, nTorn});
    }
    if (!file.bNameLasting)
        choices.push_back(SKept{true, 0, 0});
    return choices;
}

std::optional<SStoredFile> CFileSystem::AfterCut(const SLiveFile& file, const SKept& kept) {
    if (kept.bGone)
        return std::nullopt;
    SStoredFile stored = file.durable;
    for (std::size_t i = 0; i < kept.nWhole; ++i) {
        const SOperation& operation = file.unflushed[i];
        Perform(stored, operation.data, operation.nAt, operation.bSetEnd, operation.nTime);
    }
    if (kept.nTornEnd != 0) {
        const SOperation& write = file.unflushed[kept.nWhole];
        // nTornEnd is a file offset: torn at 512, a write at 100 keeps 412 bytes.
        Perform(stored, write.data.substr(0, kept.nTornEnd - write.nAt), write.nAt, false,
                write.nTime);
    }
    return stored;
}

SDisk CFileSystem::Outcome(bool bKeepAll, const std::string& strVaried, const SKept& kept) const {
    SDisk disk{m_folders, {}, m_nClock, m_nIdentities};
    for (const auto& [strPath, file] : m_files) {
        const std::optional<SStoredFile> stored =
            strPath == strVaried
                ? AfterCut(*file, kept)
                : std::optional<SStoredFile>(bKeepAll ? file->current : file->durable);
        if (stored)
            disk.files.emplace(strPath, *stored);
    }
    return disk;
}

// Varies one file at a time, with the others kept whole or not at all, instead of trying each
// combination: two files with one unflushed write of 100 bytes at 0 each give 2 + 2 * 2 * 2 = 10
// calls of take. That may build a simulator of its own, provided it is gone when take returns.
void CFileSystem::ForEachCutOutcome(
    const std::function<void(const SDisk&, const std::string&)>& take) const {
    std::vector<std::string> uncertain;
    for (const auto& [strPath, file] : m_files) {
        if (!file->unflushed.empty() || !file->bNameLasting)
            uncertain.push_back(strPath);
    }
    take(Outcome(false, std::string(), SKept{}), "nothing unflushed kept");
    if (uncertain.empty())
        return;
    take(Outcome(true, std::string(), SKept{}), "everything kept");
    for (const std::string& strPath : uncertain) {
        const SLiveFile& file = *m_files.at(strPath);
        for (const SKept& kept : KeptChoices(file)) {
            std::string strKept =
                kept.bGone
                    ? strPath + " gone"
                    : strPath + ": " + std::to_string(kept.nWhole) + " of " +
                          std::to_string(file.unflushed.size()) + " operations" +
                          (kept.nTornEnd ? ", the next to byte " + std::to_string(kept.nTornEnd)
                                         : std::string());
            take(Outcome(false, strPath, kept), strKept + "; nothing of the others");
            // With a single uncertain file there are no others to keep, and this would repeat the
            // disk above.
            if (uncertain.size() > 1)
                take(Outcome(true, strPath, kept), strKept + "; all of the others");
        }
    }
}

} // namespace simulated

// The file system's calls of this program, in place of the POSIX ones.
namespace platform::fs {

using simulated::CFileSystem;

// A handle is an index into the table of the simulator that gave it; used after the active
// simulator has changed, it would reach another file or none.
Handle Open(const char* pszPath, Access eAccess, Failure& eFailure) {
    return CFileSystem::Active().Open(pszPath, eAccess, eFailure);
}
bool Read(Handle hFile, char* pBuffer, std::size_t nSize, std::size_t& nRead) {
    return CFileSystem::Active().Read(hFile, pBuffer, nSize, nRead);
}
bool Write(Handle hFile, const char* pData, std::size_t nSize, std::size_t& nWritten) {
    return CFileSystem::Active().Write(hFile, pData, nSize, nWritten);
}
bool Flush(Handle hFile) {
    return CFileSystem::Active().Flush(hFile);
}
bool SetEnd(Handle hFile) {
    return CFileSystem::Active().SetEnd(hFile);
}
bool Close(Handle hFile) {
    return CFileSystem::Active().Close(hFile);
}
std::uint64_t Now() {
    return CFileSystem::Active().Now();
}
bool QueryState(Handle hFile, SFileState& state) {
    return CFileSystem::Active().QueryState(hFile, state);
}
Failure Replace(const char* pszNewFile, const char* pszTarget) {
    return CFileSystem::Active().Replace(pszNewFile, pszTarget);
}
bool IsLinked(const char* pszPath) {
    return CFileSystem::Active().IsLinked(pszPath);
}
bool Rename(const char* pszPath, const char* pszNewPath) {
    return CFileSystem::Active().Rename(pszPath, pszNewPath);
}
bool Remove(const char* pszPath) {
    return CFileSystem::Active().Remove(pszPath);
}
bool ListBeside(const char* pszPath, const char* pszInfix, std::vector<SBesideFile>& files) {
    return CFileSystem::Active().ListBeside(pszPath, pszInfix, files);
}
unsigned long ProcessId() {
    return CFileSystem::Active().ProcessId();
}
bool ProcessMayRun(unsigned long nProcessId, std::uint64_t nSince) {
    return CFileSystem::Active().ProcessMayRun(nProcessId, nSince);
}

} // namespace platform::fs
