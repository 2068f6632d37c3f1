#include "RatioReporter.h"

#include <cstdio>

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
    return bComplete;
}
