#include "PageMemory.h"
#include "RatioReporter.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The repetitions of a cost and of its floor run in an order of their own, so that both
    // are measured spread over the same stretch of time: on a shared machine a slow spell
    // then falls on both, not on one of them. Each cost runs apart from the others, whose
    // files and flushes would otherwise fall on it. A filter given runs as it is.
    char szInterleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, szInterleave);
    bool bFiltered = false;
    for (int i = 1; i < argc; ++i)
        bFiltered = bFiltered || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    int nArgs = static_cast<int>(args.size());
    benchmark::Initialize(&nArgs, args.data());
    if (benchmark::ReportUnrecognizedArguments(nArgs, args.data()))
        return 1;
    CRatioReporter reporter;
    // Each run's own rows go to stderr as they come; stdout holds only the tables of ratios,
    // which scripts/bench --record keeps.
    reporter.SetOutputStream(&std::cerr);
    if (bFiltered) {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        for (const SBenchmarkCost& cost : BenchmarkCosts())
            benchmark::RunSpecifiedBenchmarks(&reporter, "^" + std::string(cost.pszName) + "/");
    }
    benchmark::Shutdown();
    const bool bComplete = reporter.PrintRatios();
    ReportPageMemory();
    return bComplete ? 0 : 1;
}
