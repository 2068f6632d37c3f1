/*
 * Keeps one time for each benchmark and, once they have run, turns these times into two tables.
 * ReportRuns fills the shared map over as many calls as the library makes; PrintRatios then reads
 * it, pairs subjects with their floors and goes on to the growth table. Names tie the steps
 * together: the part before the first slash finds the goal, and a number after the last gives the
 * line count.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// PrintGrowth gives a rise only for a benchmark run at both 10,000 and 100,000 lines, and
// ReportRuns finds the statistic by the name "least", so a change here must be made there too.
void ApplyLineCounts(benchmark::internal::Benchmark* pBenchmark) {
    pBenchmark->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->MinTime(0.02)
        ->Repetitions(31)
        ->ComputeStatistics("least",
                            [](const std::vector<double>& times) {
                                return *std::min_element(times.begin(), times.end());
                            })
        ->ReportAggregatesOnly();
}

void CRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A failed run leaves no time, so a floor that failed is later reported as missing.
        if (run.error_occurred)
            continue;
        const bool bLeast = run.run_type == Run::RT_Aggregate && run.aggregate_name == "least";
        // A plain run counts too, so a benchmark without repetitions still has a time. The key
        // leaves out the repetitions and minimum time that the full name carries.
        if (bLeast || run.run_type == Run::RT_Iteration)
            m_leastNs[run.run_name.function_name +
                      (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                run.GetAdjustedRealTime();
    }
}

const std::vector<SBenchmarkCost>& BenchmarkCosts() {
    static const std::vector<SBenchmarkCost> costs = {
        {"observer_file_load", 2.0},
        {"observer_file_load_1000_format_rules", 1.3},
        {"observer_file_save", 1.5},
        {"observer_file_safe_write", 0.0},
        {"parse", 4.0},
    };
    return costs;
}

namespace {

// The goal of the cost; null for one without a goal or not in the table.
const double* GoalOf(const std::string& cost) {
    for (const SBenchmarkCost& known : BenchmarkCosts()) {
        if (cost == known.pszName)
            return known.dGoal > 0 ? &known.dGoal : nullptr;
    }
    return nullptr;
}

// The most the time per line may rise from 10,000 to 100,000 lines: linear growth keeps it
// level.
constexpr double kGrowthGoal = 1.5;

const char* Verdict(double dRatio, double dGoal) {
    return dRatio <= dGoal ? "met" : "NOT MET";
}

} // namespace

// A missing floor alone makes the result false; a goal not met is printed and changes nothing
// else.
bool CRatioReporter::PrintRatios() const {
    std::printf("\n%-48s %14s %14s %8s %8s\n", "cost / subject", "subject ns", "floor ns", "ratio",
                "goal");
    bool bComplete = true;
    for (const auto& [name, ns] : m_leastNs) {
        const auto slash = name.find('/');
        const std::string cost = name.substr(0, slash);
        const std::string subject = name.substr(slash + 1);
        if (subject.rfind("floor", 0) == 0)
            continue;
        // Arguments after the subject, such as a line count, belong to the floor too.
        const auto argStart = subject.find('/');
        // For "observer_file_save/page/1000" the subject is "page/1000", and the floor looked up
        // is "observer_file_save/floor/1000", so both times are for the same line count.
        const std::string floorName =
            cost + "/floor" + (argStart == std::string::npos ? "" : subject.substr(argStart));
        const auto floor = m_leastNs.find(floorName);
        if (floor == m_leastNs.end()) {
            std::printf("%-48s %14.0f %14s %8s\n", name.c_str(), ns, "missing", "-");
            bComplete = false;
            continue;
        }
        const double* pGoal = GoalOf(cost);
        const double dRatio = ns / floor->second;
        if (!pGoal)
            std::printf("%-48s %14.0f %14.0f %8.2f\n", name.c_str(), ns, floor->second, dRatio);
        else
            std::printf("%-48s %14.0f %14.0f %8.2f %8.2f %s\n", name.c_str(), ns, floor->second,
                        dRatio, *pGoal, Verdict(dRatio, *pGoal));
    }
    PrintGrowth();
    return bComplete;
}

void CRatioReporter::PrintGrowth() const {
    // A cost measured at several line counts: its time per line at each, which stays level
    // while the cost grows linearly, and how much it rose over the last tenfold.
    std::printf("\n%-48s %s\n", "cost / subject",
                "ns per line at 100, 1000, 10000, 100000 lines; rise 10000 -> 100000, goal");
    std::map<std::string, std::map<long, double>> rows;
    for (const auto& [name, ns] : m_leastNs) {
        const auto argStart = name.rfind('/');
        if (argStart == std::string::npos)
            continue;
        // strtol gives 0 for a last part that is no number, as in a name without arguments, and
        // such a name is left out.
        const long nLines = std::strtol(name.c_str() + argStart + 1, nullptr, 10);
        if (nLines > 0)
            rows[name.substr(0, argStart)][nLines] = ns / static_cast<double>(nLines);
    }
    for (const auto& [subject, perLine] : rows) {
        std::printf("%-48s", subject.c_str());
        for (const auto& [nLines, ns] : perLine)
            std::printf(" %10.1f", ns);
        const auto last = perLine.find(100000);
        const auto previous = perLine.find(10000);
        if (last != perLine.end() && previous != perLine.end()) {
            // 50 ns per line at 10,000 lines and 60 at 100,000 give 1.20, which is met; quadratic
            // growth would give about 10.
            const double dRise = last->second / previous->second;
            std::printf(" %8.2f %5.2f %s", dRise, kGrowthGoal, Verdict(dRise, kGrowthGoal));
        }
        std::printf("\n");
    }
}
