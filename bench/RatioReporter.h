// Benchmarks are named "<cost>/<subject>"; each cost has one subject named "floor", the
// least work that the cost could be done with. This reporter keeps each benchmark's median
// time and prints every other subject's time as a ratio to its floor, measured in the same
// run, so the figures mean the same on a loaded machine as on an idle one.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the table of ratios; false when a floor is missing.
    bool PrintRatios() const;

private:
    void PrintGrowth() const;

    std::map<std::string, double> m_medianNs;
};
