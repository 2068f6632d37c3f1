// The observer file on the simulated file system: the two lists the tests save over each
// other, what a page does with the file, and the checks of what a fresh page then finds.
#pragma once

#include "SimulatedFileSystem.h"
#include "page/ObserverFile.h"
#include "tests/support/ObserverTextRule.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace observer_disk {

using Lines = std::vector<std::string>;

constexpr char kFolder[] = "/home/Settings";
constexpr char kPath[] = "/home/Settings/observers.txt";

// 200 lines of 700 bytes, and 180 others: each file spans several of the save's 64 KiB
// pieces and many sectors, and the old one is the longer, so that new content over the old
// rest shows. No two lines are alike, so that a line lost or written twice shows.
const Lines& OldLines();
const Lines& NewLines();

// The folder, and the file holding the lines.
simulated::SDisk DiskWith(const Lines& lines);

// The state a power cut in an in-place save of the new list over the old one left: the file
// holds a start of the new list, ending within a line, and the whole copy stands beside it.
// Made by the simulator, cutting the save at each call in turn until one leaves that.
simulated::SDisk CutShortInPlaceSave();

// A save of the lines; given the version a page's load saw, as the page saves.
bool Save(const Lines& lines, const ObserverVersion* pRead = nullptr);

struct SPageRun {
    ObserverLoad eLoad = ObserverLoad::Missing;
    Lines lines;
};

// What a page does with the file when it is made and released with no edit: it loads the
// file, and at release saves a list it recovered or makes a missing file.
SPageRun OpenAndClosePage();

const char* NameOf(ObserverLoad eLoad);

// "the old list", "the new list", or how many lines and how far they agree with either.
std::string Describe(const Lines& lines);

// The names in the file's folder other than its own.
std::vector<std::string> NamesBeside(const simulated::SDisk& disk);
bool IsWholeCopy(const std::string& strName);

// What is wrong with the disk as a fresh page finds it: the list it loads must be one of
// accepted, whole, and once it is released the file must hold that list's bytes with nothing
// beside it. Empty when all is well.
std::string CheckFreshPage(const simulated::SDisk& disk, const std::set<std::string>& held,
                           const std::vector<const Lines*>& accepted);

// What went wrong over many runs: how many, and the first few in full.
class CProblems {
public:
    void Add(const std::string& strRun, const std::string& strProblem);
    testing::AssertionResult None() const;

private:
    std::vector<std::string> m_first;
    long m_nCount = 0;
};

} // namespace observer_disk
