// Timing for the Windows benchmarks: the performance counter, and the least of rounds. The
// least, not the median: on a shared machine a neighbour's load only ever adds time, and it
// adds far more to some code than to other, so the least is the measure of the code alone.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <utility>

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

// The least of nRounds runs of the timed function, each giving its own seconds.
template <class Timed> double LeastSeconds(int nRounds, Timed&& timed) {
    double dLeast = timed();
    for (int i = 1; i < nRounds; ++i)
        dLeast = std::min(dLeast, timed());
    return dLeast;
}

// The least seconds of each of two timed functions over nRounds rounds, the two taken in
// turn, so that both go through the same spells of the machine.
template <class Subject, class Floor>
std::pair<double, double> LeastSecondsInTurn(int nRounds, Subject&& subject, Floor&& floor) {
    std::pair<double, double> least(subject(), floor());
    for (int i = 1; i < nRounds; ++i) {
        least.first = std::min(least.first, subject());
        least.second = std::min(least.second, floor());
    }
    return least;
}

// A benchmark that cannot go on: says why and ends the process.
[[noreturn]] inline void Fail(const char* pszWhat) {
    std::fprintf(stderr, "module_bench: %s\n", pszWhat);
    std::fflush(stderr);
    ::ExitProcess(1);
}

// One row of the table: the subject's and the floor's nanoseconds, their ratio and its goal.
inline void PrintRatioRow(const char* pszName, double dSubject, double dFloor, double dGoal) {
    std::printf("%-48s %14.0f %14.0f %8.3f %8.2f %s\n", pszName, dSubject * 1e9, dFloor * 1e9,
                dSubject / dFloor, dGoal, dSubject / dFloor <= dGoal ? "met" : "NOT MET");
}

inline void PrintRatioHeader() {
    std::printf("%-48s %14s %14s %8s %8s\n", "cost / subject against floor", "subject ns",
                "floor ns", "ratio", "goal");
}
