// Makes each call of a save, a load and a recovery fail in turn, or for a read or write come
// back short, until a run meets no fault. After each run the file holds the list it held
// before or the new one byte for byte, or a whole copy of the new list stands beside it that
// a fresh page takes; a save that says it saved has put the new list in the file, and a page
// with nothing to recover has written nothing.
#include "SimulatedObserverFile.h"

#include <algorithm>
#include <tuple>

namespace {

using namespace observer_disk;

struct SFaultScene {
    const char* pszName;
    bool bSave;     // a save of the new list over the old, else a page opened and closed
    bool bRecovery; // the page starts on a cut-short in-place save
    bool bHeld;     // another program holds the file, so that a save writes it in place
};

using FaultCase = std::tuple<SFaultScene, simulated::Fault>;

std::string CaseName(const FaultCase& faultCase) {
    return std::string(std::get<0>(faultCase).pszName) +
           (std::get<1>(faultCase) == simulated::Fault::Fail ? "Failing" : "CutShort");
}

void PrintTo(const FaultCase& faultCase, std::ostream* pOut) {
    *pOut << CaseName(faultCase);
}

bool HoldsWholeCopyOf(const simulated::SDisk& disk, const std::string& bytes) {
    const std::vector<std::string> beside = NamesBeside(disk);
    return std::any_of(beside.begin(), beside.end(), [&](const std::string& strName) {
        return IsWholeCopy(strName) &&
               disk.files.at(std::string(kFolder) + "/" + strName).bytes == bytes;
    });
}

bool SameFile(const simulated::SStoredFile& file, const simulated::SStoredFile& other) {
    return file.bytes == other.bytes && file.nLastWrite == other.nLastWrite &&
           file.nIdentity == other.nIdentity;
}

class FailedFileCall : public testing::TestWithParam<FaultCase> {};

TEST_P(FailedFileCall, AtEveryCallLosesNothing) {
    const SFaultScene& scene = std::get<0>(GetParam());
    const simulated::SDisk start = scene.bRecovery ? CutShortInPlaceSave() : DiskWith(OldLines());
    const std::set<std::string> held =
        scene.bHeld ? std::set<std::string>{kPath} : std::set<std::string>{};
    // A recovery's list before and after is the copy's, the new one.
    const Lines& before = scene.bRecovery ? NewLines() : OldLines();
    const Lines& after = scene.bSave || scene.bRecovery ? NewLines() : OldLines();
    CProblems problems;
    long nFailed = 0;
    for (;; ++nFailed) {
        simulated::CFileSystem fs(start, held);
        fs.FailCall(nFailed, std::get<1>(GetParam()));
        bool bSaved = false;
        SPageRun run;
        if (scene.bSave)
            bSaved = Save(NewLines());
        else
            run = OpenAndClosePage();
        if (fs.Calls() <= nFailed)
            break;
        const std::string strRun = "call " + std::to_string(nFailed);
        const simulated::SDisk disk = fs.Current();
        const auto it = disk.files.find(kPath);
        const std::string fileBytes = it == disk.files.end() ? std::string() : it->second.bytes;
        if (bSaved && fileBytes != observer_rule::Bytes(after))
            problems.Add(strRun, "the save said it saved, but the file holds something else");
        if (!scene.bSave && run.lines != before && run.lines != after &&
            !(run.eLoad == ObserverLoad::Unreadable && run.lines.empty()))
            problems.Add(strRun, std::string("the load (") + NameOf(run.eLoad) + ") gave " +
                                     Describe(run.lines));
        if (!scene.bSave && run.eLoad != ObserverLoad::Recovered &&
            (it == disk.files.end() || !SameFile(it->second, start.files.at(kPath))))
            problems.Add(strRun, "a page with nothing to recover wrote the file");
        const bool bFileWhole =
            fileBytes == observer_rule::Bytes(before) || fileBytes == observer_rule::Bytes(after);
        if (!bFileWhole && !HoldsWholeCopyOf(disk, observer_rule::Bytes(after)))
            problems.Add(strRun, "the file holds neither list, and no whole copy stands beside it");
        // A file that holds neither list leaves only the copy to take.
        const std::string strFresh =
            CheckFreshPage(disk, held,
                           bFileWhole ? std::vector<const Lines*>{&before, &after}
                                      : std::vector<const Lines*>{&after});
        if (!strFresh.empty())
            problems.Add(strRun, strFresh);
    }
    RecordProperty("calls_failed", static_cast<int>(nFailed));
    EXPECT_TRUE(problems.None());
}

// A page read the file, then another program wrote the old list over it, and the page saves
// the new list: whichever call fails, and wherever the power is cut, that program's list is
// in the file or kept beside it, whole.
TEST(SaveOverAFileWrittenSinceItWasRead, AtEveryCallOrCutKeepsTheOtherProgramsList) {
    const simulated::SDisk start = DiskWith(OldLines());
    ObserverVersion read; // as the page's load saw the file, before the other program wrote
    read.nSize = 1;
    read.strIdentity = "0000000000000001";
    const std::string strKept = std::string(kPath) + kReplacedFileTail;
    const std::string oldBytes = observer_rule::Bytes(OldLines());
    const std::string newBytes = observer_rule::Bytes(NewLines());
    CProblems problems;
    const auto check = [&](const simulated::SDisk& disk, const std::string& strRun) {
        const auto itFile = disk.files.find(kPath);
        const auto itKept = disk.files.find(strKept);
        const bool bFileOld = itFile != disk.files.end() && itFile->second.bytes == oldBytes;
        const bool bKeptOld = itKept != disk.files.end() && itKept->second.bytes == oldBytes;
        if (!bFileOld && !bKeptOld)
            problems.Add(strRun, "the other program's list is neither in the file nor kept");
        if (!bFileOld && (itFile == disk.files.end() || itFile->second.bytes != newBytes))
            problems.Add(strRun, "the file holds neither list");
    };
    for (const simulated::Fault eFault : {simulated::Fault::Fail, simulated::Fault::Short}) {
        for (long nFailed = 0;; ++nFailed) {
            simulated::CFileSystem fs(start);
            fs.FailCall(nFailed, eFault);
            Save(NewLines(), &read);
            if (fs.Calls() <= nFailed)
                break;
            check(fs.Current(), "call " + std::to_string(nFailed) + " failed");
        }
    }
    for (long nCut = 0;; ++nCut) {
        simulated::CFileSystem fs(start);
        fs.CutPowerBefore(nCut);
        Save(NewLines(), &read);
        fs.ForEachCutOutcome([&](const simulated::SDisk& disk, const std::string& strKept) {
            check(disk, "cut before call " + std::to_string(nCut) + ", " + strKept);
        });
        if (fs.Calls() <= nCut)
            break;
    }
    EXPECT_TRUE(problems.None());
}

// The folder takes no new files, but the file itself can be written: with neither a new file
// nor a whole copy to be had, the save writes the file in place.
TEST(FolderThatTakesNoNewFiles, SaveWritesTheFileInPlace) {
    simulated::CFileSystem fs(DiskWith(OldLines()));
    fs.TakeNoNewFilesIn(kFolder);
    EXPECT_TRUE(Save(NewLines()));
    const simulated::SDisk disk = fs.Current();
    EXPECT_TRUE(disk.files.at(kPath).bytes == observer_rule::Bytes(NewLines()));
    EXPECT_EQ(NamesBeside(disk), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    , FailedFileCall,
    testing::Combine(testing::Values(SFaultScene{"ReplacingSave", true, false, false},
                                     SFaultScene{"InPlaceSave", true, false, true},
                                     SFaultScene{"Load", false, false, false},
                                     SFaultScene{"RecoveryThenReplacingSave", false, true, false},
                                     SFaultScene{"RecoveryThenInPlaceSave", false, true, true}),
                     testing::Values(simulated::Fault::Fail, simulated::Fault::Short)),
    [](const testing::TestParamInfo<FaultCase>& info) { return CaseName(info.param); });

} // namespace
