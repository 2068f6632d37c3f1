// Cuts the power before each call of a save, and of the recovery that follows a cut-short
// one, and starts a fresh page on each state the disk may then be found in (the simulator
// says which): it must load the old list or the new one, whole, and once released leave the
// file holding it byte for byte with nothing beside. Once the save or the recovery has
// returned, only the new list will do.
#include "SimulatedObserverFile.h"

namespace {

using namespace observer_disk;

struct SCutScene {
    const char* pszName;
    bool bRecovery; // a page recovering a cut-short in-place save, else a save over the old list
    bool bHeld;     // another program holds the file, so that the save writes it in place
};

void PrintTo(const SCutScene& scene, std::ostream* pOut) {
    *pOut << scene.pszName;
}

class PowerCut : public testing::TestWithParam<SCutScene> {};

TEST_P(PowerCut, BeforeEveryCallLeavesOneWholeList) {
    const SCutScene& scene = GetParam();
    const simulated::SDisk start = scene.bRecovery ? CutShortInPlaceSave() : DiskWith(OldLines());
    const std::set<std::string> held =
        scene.bHeld ? std::set<std::string>{kPath} : std::set<std::string>{};
    // A recovery puts back the list of the save it follows: the old one is gone by then.
    const std::vector<const Lines*> during =
        scene.bRecovery ? std::vector<const Lines*>{&NewLines()}
                        : std::vector<const Lines*>{&OldLines(), &NewLines()};
    const std::vector<const Lines*> done{&NewLines()};
    CProblems problems;
    long nStates = 0;
    for (long nCut = 0;; ++nCut) {
        simulated::CFileSystem fs(start, held);
        fs.CutPowerBefore(nCut);
        if (scene.bRecovery)
            OpenAndClosePage();
        else
            Save(NewLines());
        const bool bCut = fs.Calls() > nCut;
        const std::string strWhen =
            bCut ? "cut before call " + std::to_string(nCut) : std::string("cut after the end");
        fs.ForEachCutOutcome([&](const simulated::SDisk& disk, const std::string& strKept) {
            ++nStates;
            const std::string strProblem = CheckFreshPage(disk, held, bCut ? during : done);
            if (!strProblem.empty())
                problems.Add(strWhen + ", " + strKept, strProblem);
        });
        if (!bCut) {
            RecordProperty("cuts", static_cast<int>(nCut));
            break;
        }
    }
    RecordProperty("states_loaded", static_cast<int>(nStates));
    EXPECT_TRUE(problems.None());
}

INSTANTIATE_TEST_SUITE_P(, PowerCut,
                         testing::Values(SCutScene{"ReplacingSave", false, false},
                                         SCutScene{"InPlaceSave", false, true},
                                         SCutScene{"RecoveryThenReplacingSave", true, false},
                                         SCutScene{"RecoveryThenInPlaceSave", true, true}),
                         [](const testing::TestParamInfo<SCutScene>& info) {
                             return info.param.pszName;
                         });

} // namespace
