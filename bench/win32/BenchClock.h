// Timing for the Windows benchmarks: the performance counter, and medians of rounds.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

inline double SecondsSince(LARGE_INTEGER from) {
    LARGE_INTEGER to, frequency;
    ::QueryPerformanceCounter(&to);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

inline LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of nRounds runs of the timed function, each giving its own seconds.
template <class Timed> double MedianSeconds(int nRounds, Timed&& timed) {
    std::vector<double> times;
    for (int i = 0; i < nRounds; ++i)
        times.push_back(timed());
    return Median(times);
}

// A benchmark that cannot go on: says why and ends the process.
[[noreturn]] inline void Fail(const char* pszWhat) {
    std::fprintf(stderr, "module_bench: %s\n", pszWhat);
    std::fflush(stderr);
    ::ExitProcess(1);
}

// One row of the table: the subject's and the floor's nanoseconds, their ratio and its goal.
inline void PrintRatioRow(const char* pszName, double dSubject, double dFloor, double dGoal) {
    std::printf("%-44s %14.0f %14.0f %8.3f %8.2f %s\n", pszName, dSubject * 1e9, dFloor * 1e9,
                dSubject / dFloor, dGoal, dSubject / dFloor <= dGoal ? "met" : "NOT MET");
}

inline void PrintRatioHeader() {
    std::printf("%-44s %14s %14s %8s %8s\n", "cost / subject against floor", "subject ns",
                "floor ns", "ratio", "goal");
}
