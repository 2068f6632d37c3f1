#include "PageMemory.h"
#include "RatioReporter.h"

#include <vector>

int main(int argc, char** argv) {
    // Each repetition of every benchmark runs in an order of its own, so that a cost and its
    // floor are measured spread over the same stretch of time: on a shared machine a slow
    // spell then falls on both, not on one of them.
    char szInterleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, szInterleave);
    int nArgs = static_cast<int>(args.size());
    benchmark::Initialize(&nArgs, args.data());
    if (benchmark::ReportUnrecognizedArguments(nArgs, args.data()))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool bComplete = reporter.PrintRatios();
    ReportPageMemory();
    return bComplete ? 0 : 1;
}
