/*
 * Runs the observer file's load and save on a simulated disk and judges what a newly made page
 * finds there. DiskWith turns one of two fixed lists into a starting disk, and a CFileSystem made
 * over a disk takes the file calls while it lives, so one must stand before Save or
 * OpenAndClosePage is called. CheckFreshPage sets up its own, plays a page's life on it and
 * compares the loaded list with the file and folder left behind. Only SDisk values pass from one
 * run to the next.
 */
#include "SimulatedObserverFile.h"

#include <algorithm>
#include <optional>

namespace observer_disk {

namespace {

// With its CR LF a line takes 702 bytes in the file, so the old list makes 140400 bytes and the
// new one 126360.
constexpr std::size_t kLineLength = 700;
constexpr char kOwnName[] = "observers.txt";

Lines MakeLines(const char* pszTag, int nLines) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    Lines lines;
    for (int i = 0; i < nLines; ++i) {
        std::string line = pszTag + std::to_string(1000 + i) + ":";
        for (std::size_t j = 0; line.size() < kLineLength; ++j)
            line += kChars[(static_cast<std::size_t>(i) * 7 + j) % (sizeof kChars - 1)];
        lines.push_back(std::move(line));
    }
    return lines;
}

// Each string is taken by its length, so a NUL inside a line does not end it.
Lines ToLines(const CStringList& list) {
    Lines lines;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString& str = list.GetNext(pos);
        lines.emplace_back(str.GetString(), static_cast<std::size_t>(str.GetLength()));
    }
    return lines;
}

// Counts the equal lines from the start up to the first difference. Both ends go to std::mismatch,
// so lists of different lengths stop at the shorter one.
std::size_t LinesAlike(const Lines& lines, const Lines& other) {
    return static_cast<std::size_t>(
        std::mismatch(lines.begin(), lines.end(), other.begin(), other.end()).first -
        lines.begin());
}

// The size is tested first, as the subtraction would wrap round for a str shorter than end.
bool EndsWith(const std::string& str, const std::string& end) {
    return str.size() >= end.size() && str.compare(str.size() - end.size(), end.size(), end) == 0;
}

} // namespace

const Lines& OldLines() {
    static const Lines lines = MakeLines("OLD", 200);
    return lines;
}

const Lines& NewLines() {
    static const Lines lines = MakeLines("NEW", 180);
    return lines;
}

// The clock and the identity counter stand at the file's own values, 1, so that later ones go on
// from there.
simulated::SDisk DiskWith(const Lines& lines) {
    simulated::SDisk disk;
    disk.folders = {"/home", kFolder};
    disk.files[kPath] = simulated::SStoredFile{observer_rule::Bytes(lines), 1, 1};
    disk.nClock = 1;
    disk.nIdentities = 1;
    return disk;
}

simulated::SDisk CutShortInPlaceSave() {
    const std::string newBytes = observer_rule::Bytes(NewLines());
    // A file ending in a line feed is refused, since it would pass for a shorter list of whole
    // lines.
    const auto isCutShort = [&](const simulated::SDisk& disk) {
        const auto it = disk.files.find(kPath);
        const std::vector<std::string> beside = NamesBeside(disk);
        return it != disk.files.end() && !it->second.bytes.empty() &&
               it->second.bytes.size() < newBytes.size() &&
               newBytes.compare(0, it->second.bytes.size(), it->second.bytes) == 0 &&
               it->second.bytes.back() != '\n' &&
               std::any_of(beside.begin(), beside.end(), IsWholeCopy);
    };
    for (long nCut = 0;; ++nCut) {
        // Holding kPath makes Replace answer Held, which is what drives the save to write in
        // place. Each cut starts again from the untouched old list.
        simulated::CFileSystem fs(DiskWith(OldLines()), {kPath});
        fs.CutPowerBefore(nCut);
        Save(NewLines());
        std::optional<simulated::SDisk> found;
        fs.ForEachCutOutcome([&](const simulated::SDisk& disk, const std::string&) {
            if (!found && isCutShort(disk))
                found = disk;
        });
        if (found)
            return *found;
        // The save ended before the cut came: with 30 calls, numbered 0 to 29, this is first true
        // at nCut 30. Later cuts would change nothing, so the search ends here.
        if (fs.Calls() <= nCut) {
            // ADD_FAILURE marks the test failed but does not return, so the caller still gets a
            // usable disk.
            ADD_FAILURE() << "no cut of an in-place save left a start of the new list";
            return DiskWith(OldLines());
        }
    }
}

bool Save(const Lines& lines, const ObserverVersion* pRead) {
    CStringList list;
    for (const std::string& line : lines)
        list.AddTail(line.data(), static_cast<int>(line.size()));
    return SaveObserverFile(kPath, list, pRead);
}

SPageRun OpenAndClosePage() {
    CStringList list;
    SPageRun run;
    ObserverVersion version;
    run.eLoad = LoadObserverFile(kPath, list, &version);
    // A recovered list is saved only while the file is still as the load saw it; otherwise the
    // file is left alone, as it is after Read or Unreadable. The results are dropped, because
    // CheckFreshPage judges by the disk.
    if (run.eLoad == ObserverLoad::Recovered && !ObserverFileChangedSince(kPath, version))
        SaveObserverFile(kPath, list, &version);
    else if (run.eLoad == ObserverLoad::Missing)
        CreateObserverFile(kPath, list);
    run.lines = ToLines(list);
    return run;
}

const char* NameOf(ObserverLoad eLoad) {
    switch (eLoad) {
    case ObserverLoad::Read:
        return "Read";
    case ObserverLoad::Missing:
        return "Missing";
    case ObserverLoad::Unreadable:
        return "Unreadable";
    case ObserverLoad::Recovered:
        return "Recovered";
    }
    return "?";
}

// The first 50 new lines alone give "50 lines, the first 0 of them the old list's and 50 the new
// list's".
std::string Describe(const Lines& lines) {
    if (lines == OldLines())
        return "the old list";
    if (lines == NewLines())
        return "the new list";
    return std::to_string(lines.size()) + " lines, the first " +
           std::to_string(LinesAlike(lines, OldLines())) + " of them the old list's and " +
           std::to_string(LinesAlike(lines, NewLines())) + " the new list's";
}

std::vector<std::string> NamesBeside(const simulated::SDisk& disk) {
    // The closing slash keeps out a folder whose name merely starts the same way, such as
    // /home/Settings2.
    const std::string strStart = std::string(kFolder) + "/";
    std::vector<std::string> names;
    for (const auto& entry : disk.files) {
        if (entry.first.compare(0, strStart.size(), strStart) == 0 &&
            entry.first.substr(strStart.size()) != kOwnName)
            names.push_back(entry.first.substr(strStart.size()));
    }
    return names;
}

bool IsWholeCopy(const std::string& strName) {
    const std::string strStart = std::string(kOwnName) + ".tarvimo-";
    return strName.compare(0, strStart.size(), strStart) == 0 && EndsWith(strName, ".whole");
}

std::string CheckFreshPage(const simulated::SDisk& disk, const std::set<std::string>& held,
                           const std::vector<const Lines*>& accepted) {
    simulated::CFileSystem fs(disk, held);
    const SPageRun run = OpenAndClosePage();
    // Compares contents, not addresses. This comes first because the checks below measure the file
    // against run.lines.
    if (std::none_of(accepted.begin(), accepted.end(),
                     [&](const Lines* pLines) { return *pLines == run.lines; }))
        return std::string("the fresh load (") + NameOf(run.eLoad) + ") gave " +
               Describe(run.lines);
    // Current counts unflushed writes as done, so this shows what the release wrote, not what a
    // second cut would leave.
    const simulated::SDisk after = fs.Current();
    const auto it = after.files.find(kPath);
    if (it == after.files.end())
        return "after the release there is no file";
    if (it->second.bytes != observer_rule::Bytes(run.lines))
        return "after the release the file holds " + std::to_string(it->second.bytes.size()) +
               " bytes, not the list's " + std::to_string(observer_rule::Bytes(run.lines).size());
    // Where the load took a whole copy over the file, the file's bytes are kept beside it.
    const std::string strKept = std::string(kOwnName) + kReplacedFileTail;
    const auto itKept = after.files.find(std::string(kFolder) + "/" + strKept);
    if (itKept != after.files.end()) {
        const auto itWas = disk.files.find(itKept->first);
        const auto itFile = disk.files.find(kPath);
        // Two contents are right: what the kept file held before this page, when the page left it
        // alone, or what the observer file held, when this load replaced it.
        if (!(itWas != disk.files.end() && itWas->second.bytes == itKept->second.bytes) &&
            !(itFile != disk.files.end() && itFile->second.bytes == itKept->second.bytes))
            return "after the release " + strKept +
                   " holds neither what the file held nor what it did";
    }
    for (const std::string& strName : NamesBeside(after)) {
        if (strName != strKept)
            return "after the release " + strName + " is left beside the file";
    }
    return std::string();
}

void CProblems::Add(const std::string& strRun, const std::string& strProblem) {
    // Every problem is counted but only five are kept, so after seven None reports 7 and lists 5.
    if (++m_nCount <= 5)
        m_first.push_back(strRun + ": " + strProblem);
}

testing::AssertionResult CProblems::None() const {
    if (m_nCount == 0)
        return testing::AssertionSuccess();
    testing::AssertionResult result = testing::AssertionFailure();
    result << m_nCount << " runs went wrong; the first:";
    for (const std::string& strProblem : m_first)
        result << "\n  " << strProblem;
    return result;
}

} // namespace observer_disk
