/*
 * Weighs the heap that a loaded and parsed list of 100,000 lines takes against the bytes of those
 * lines. It writes an observer file in a temporary folder, then loads, parses and saves it between
 * readings of the tracked allocation counters. Both figures are differences from one reading taken
 * before the load, so what the program already held drops out.
 */
#include "PageMemory.h"

#include "TrackedAllocation.h"
#include "page/ArgLineParser.h"
#include "page/ObserverFile.h"

#include <cstdio>
#include <string>
#include <unistd.h>

void ReportPageMemory() {
    constexpr int kLines = 100000;
    std::string bytes;
    for (int i = 0; i < kLines; ++i)
        bytes += "MA.MA" + std::to_string(i % 4 + 1) + "[" + std::to_string(i % 7) +
                 "]>=" + std::to_string(i % 50) + "\r\n";
    char szTemplate[] = "/tmp/tarvimo-memory-XXXXXX";
    const std::string folder = mkdtemp(szTemplate);
    const std::string path = folder + "/observers.txt";
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), pFile);
    std::fclose(pFile);
    const std::size_t nLineBytes = bytes.size() - 2 * kLines; // without the line ends
    // Frees the text before the first reading; freed after it, the text would be subtracted from
    // what the page holds.
    bytes = std::string();

    // What a page holds: its list and its item table, as a load and a parse leave them,
    // and at the peak also what loading and saving need for a moment.
    tracked_allocation::ResetPeak();
    const std::size_t nBefore = tracked_allocation::CurrentBytes();
    std::size_t nHeld = 0;
    {
        CStringList list;
        LoadObserverFile(path.c_str(), list);
        CArgLineItemArray items;
        items.SetSize(list.GetCount(), -1);
        int i = 0;
        for (POSITION pos = list.GetHeadPosition(); pos; ++i)
            ParseArgLine(list.GetNext(pos), items[i]);
        // Read while the list and the table are both alive, and before the save, whose momentary
        // needs belong to the peak alone.
        nHeld = tracked_allocation::CurrentBytes() - nBefore;
        SaveObserverFile(path.c_str(), list);
    }
    const std::size_t nPeak = tracked_allocation::PeakBytes() - nBefore;
    std::printf("\n%-48s %14s %14s %8s %8s\n", "page memory, 100000 lines", "bytes", "line bytes",
                "ratio", "goal");
    const auto row = [&](const char* pszName, std::size_t nBytes, double dGoal) {
        const double dRatio = static_cast<double>(nBytes) / static_cast<double>(nLineBytes);
        std::printf("%-48s %14zu %14zu %8.2f %8.2f %s\n", pszName, nBytes, nLineBytes, dRatio,
                    dGoal, dRatio <= dGoal ? "met" : "NOT MET");
    };
    row("held (list and item table)", nHeld, 3.0);
    row("peak (load, parse, save)", nPeak, 5.0);
    std::remove(path.c_str());
    rmdir(folder.c_str());
}
