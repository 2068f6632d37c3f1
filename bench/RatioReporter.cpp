#include "RatioReporter.h"

#include <cstdio>
#include <cstdlib>

void ApplyLineCounts(benchmark::internal::Benchmark* pBenchmark) {
    pBenchmark->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
}

void CRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (bMedian || run.run_type == Run::RT_Iteration)
            m_medianNs[run.run_name.function_name +
                       (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                run.GetAdjustedRealTime();
    }
}

bool CRatioReporter::PrintRatios() const {
    std::printf("\n%-40s %14s %14s %8s\n", "cost / subject", "subject ns", "floor ns", "ratio");
    bool bComplete = true;
    for (const auto& [name, ns] : m_medianNs) {
        const auto slash = name.find('/');
        const std::string cost = name.substr(0, slash);
        const std::string subject = name.substr(slash + 1);
        if (subject.rfind("floor", 0) == 0)
            continue;
        // Arguments after the subject, such as a line count, belong to the floor too.
        const auto argStart = subject.find('/');
        const std::string floorName =
            cost + "/floor" + (argStart == std::string::npos ? "" : subject.substr(argStart));
        const auto floor = m_medianNs.find(floorName);
        if (floor == m_medianNs.end()) {
            std::printf("%-40s %14.0f %14s %8s\n", name.c_str(), ns, "missing", "-");
            bComplete = false;
            continue;
        }
        std::printf("%-40s %14.0f %14.0f %8.2f\n", name.c_str(), ns, floor->second,
                    ns / floor->second);
    }
    PrintGrowth();
    return bComplete;
}

void CRatioReporter::PrintGrowth() const {
    // A cost measured at several line counts: its time per line at each, which stays level
    // while the cost grows linearly.
    std::printf("\n%-40s %s\n", "cost / subject", "ns per line at 100, 1000, 10000, 100000 lines");
    std::map<std::string, std::string> rows;
    for (const auto& [name, ns] : m_medianNs) {
        const auto argStart = name.rfind('/');
        const std::string subject = name.substr(0, argStart);
        const long nLines = std::strtol(name.c_str() + argStart + 1, nullptr, 10);
        if (argStart == std::string::npos || nLines <= 0)
            continue;
        char szCell[32];
        std::snprintf(szCell, sizeof szCell, " %10.1f", ns / static_cast<double>(nLines));
        rows[subject] += szCell;
    }
    for (const auto& [subject, cells] : rows)
        std::printf("%-40s%s\n", subject.c_str(), cells.c_str());
}
