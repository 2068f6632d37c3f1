// Benchmarks are named "<cost>/<subject>"; each cost has one subject named "floor", the
// least work that the cost could be done with. This reporter keeps each benchmark's least
// time over its repetitions and prints every other subject's time as a ratio to its floor,
// measured in the same run, so the figures mean the same on a loaded machine as on an idle
// one. The least, not the median: on a shared machine a core is at times slowed by others,
// which only ever adds time, and it slows the subject's branching code far more than the
// floor's block copies and searches, so a ratio of medians measures the neighbours.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// A cost that the benchmarks measure, and the most it may take against its floor (0 for a
// cost shown without a goal).
struct SBenchmarkCost {
    const char* pszName;
    double dGoal;
};

// Every cost, in the order they run; a benchmark of a cost missing here runs only when a
// filter names it.
const std::vector<SBenchmarkCost>& BenchmarkCosts();

// Runs a benchmark at 100, 1,000, 10,000 and 100,000 lines, so that the table shows how
// its cost grows; 31 short repetitions each, for the least of them.
void ApplyLineCounts(benchmark::internal::Benchmark* pBenchmark);

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the table of ratios; false when a floor is missing.
    bool PrintRatios() const;

private:
    void PrintGrowth() const;

    std::map<std::string, double> m_leastNs;
};
