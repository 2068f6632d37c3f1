#include "SampleData.h"

#include <algorithm>
#include <cstdint>

namespace devhost {

namespace {

// Marsaglia's 32-bit xorshift: integer steps only, so every library and compiler draws the
// same numbers, which std::random's distributions do not promise.
class CXorShift32 {
public:
    explicit CXorShift32(std::uint32_t nState) : m_nState(nState) {}

    // A number in 0..nBound-1; the modulo's slight bias does not matter for sample data.
    int Below(int nBound) { return static_cast<int>(Next() % static_cast<std::uint32_t>(nBound)); }

private:
    std::uint32_t Next() {
        m_nState ^= m_nState << 13;
        m_nState ^= m_nState >> 17;
        m_nState ^= m_nState << 5;
        return m_nState;
    }

    std::uint32_t m_nState;
};

bool IsLeapYear(unsigned nYear) {
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

unsigned DaysInMonth(unsigned nYear, unsigned nMonth) {
    static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return nMonth == 2 && IsLeapYear(nYear) ? 29 : kDays[nMonth - 1];
}

class CTradingDays {
public:
    unsigned Date() const { return m_nYear * 10000 + m_nMonth * 100 + m_nDay; }

    void Advance() {
        do
            NextDay();
        while (m_nWeekday >= 5);
    }

private:
    void NextDay() {
        m_nWeekday = (m_nWeekday + 1) % 7;
        if (++m_nDay <= DaysInMonth(m_nYear, m_nMonth))
            return;
        m_nDay = 1;
        if (++m_nMonth <= 12)
            return;
        m_nMonth = 1;
        ++m_nYear;
    }

    unsigned m_nYear = 2024;
    unsigned m_nMonth = 1;
    unsigned m_nDay = 2;
    unsigned m_nWeekday = 1; // 0 is Monday
};

// Prices are walked in whole cents. A cents value below 2^24 divided by 100 rounds to the
// same float whatever precision the division is carried out in.
float Price(int nCents) {
    return static_cast<float>(nCents) / 100.0f;
}

} // namespace

std::vector<SBar> MakeSampleBars(int nCount) {
    constexpr int kCentre = 2000;
    // Open and close stay within these, so that high and low, at most 30 cents beyond
    // them, stay within 10 and 30.
    constexpr int kLowest = 1040;
    constexpr int kHighest = 2960;

    std::vector<SBar> bars;
    bars.reserve(static_cast<size_t>(std::max(nCount, 0)));
    CXorShift32 random(20240102u);
    CTradingDays days;
    int nClose = kCentre;
    for (int i = 0; i < nCount; ++i) {
        if (i > 0)
            days.Advance();
        const int nOpen = std::clamp(nClose + random.Below(41) - 20, kLowest, kHighest);
        // A pull towards the centre keeps the walk from wandering off to a bound.
        nClose =
            std::clamp(nOpen + random.Below(121) - 60 + (kCentre - nOpen) / 100, kLowest, kHighest);
        const int nHigh = std::max(nOpen, nClose) + random.Below(31);
        const int nLow = std::min(nOpen, nClose) - random.Below(31);
        const int nLots = 500 + random.Below(9000);
        bars.push_back({days.Date(), 1500, Price(nOpen), Price(nHigh), Price(nLow), Price(nClose),
                        static_cast<float>(nLots * 100)});
    }
    return bars;
}

} // namespace devhost
