#include "NumberReader.h"

#include "classlib/WhiteSpace.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

// A short number whose value a double holds exactly is computed directly; any other's value
// comes from std::from_chars, which rounds correctly. It reads no white space, no "+" and no
// "d" exponent, so it is given a copy of the number in a form it reads: the significant
// digits and an "e" exponent.

namespace {

// Digits beyond these cannot move the rounding: a value halfway between two doubles has
// at most 767 significant digits, so the first 768 digits and one more standing for any
// nonzero ones dropped fall on the same side of every such value as the whole number.
constexpr int kMaxDigits = 768;
// Far past both ends of the double range, and small enough to add up without overflow.
constexpr long long kExponentLimit = 100000;

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

const char* SkipWhiteSpace(const char* p, const char* pEnd) {
    while (p < pEnd && IsWhiteSpace(*p))
        ++p;
    return p;
}

const char* SkipSign(const char* p, const char* pEnd) {
    return p < pEnd && (*p == '+' || *p == '-') ? p + 1 : p;
}

const char* SkipDigits(const char* p, const char* pEnd) {
    while (p < pEnd && IsDigit(*p))
        ++p;
    return p;
}

bool IsExponentLetter(char ch) {
    return ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D';
}

// The parts of a decimal number: [pMantissa, pMantissaEnd) holds the digits and the point,
// pExponent the exponent's sign or first digit (null without an exponent).
struct SDecimal {
    bool bNegative = false;
    const char* pMantissa = nullptr;
    const char* pMantissaEnd = nullptr;
    const char* pExponent = nullptr;
    const char* pEnd = nullptr; // the start of the text when there is no number
};

SDecimal Scan(const char* p, const char* pEnd) {
    SDecimal decimal;
    decimal.pEnd = p;
    const char* pSign = SkipWhiteSpace(p, pEnd);
    const char* pMantissa = SkipSign(pSign, pEnd);
    const char* q = SkipDigits(pMantissa, pEnd);
    bool bDigits = q > pMantissa;
    if (q < pEnd && *q == '.') {
        const char* pFraction = q + 1;
        q = SkipDigits(pFraction, pEnd);
        bDigits = bDigits || q > pFraction;
    }
    if (!bDigits)
        return decimal;
    decimal.bNegative = *pSign == '-';
    decimal.pMantissa = pMantissa;
    decimal.pMantissaEnd = q;
    decimal.pEnd = q;
    if (q < pEnd && IsExponentLetter(*q)) {
        const char* pExponent = q + 1;
        const char* pDigits = SkipSign(pExponent, pEnd);
        const char* pDigitsEnd = SkipDigits(pDigits, pEnd);
        if (pDigitsEnd > pDigits) {
            decimal.pExponent = pExponent;
            decimal.pEnd = pDigitsEnd;
        }
    }
    return decimal;
}

// The exponent's value, held within the limit.
long long ExponentOf(const SDecimal& decimal) {
    if (!decimal.pExponent)
        return 0;
    const char* p = decimal.pExponent;
    const bool bNegative = *p == '-';
    long long nExponent = 0;
    for (p = SkipSign(p, decimal.pEnd); p < decimal.pEnd; ++p)
        nExponent = std::min(nExponent * 10 + (*p - '0'), kExponentLimit);
    return bNegative ? -nExponent : nExponent;
}

// Up to 15 digits make an integer below 2^53, which a double holds exactly.
constexpr int kExactDigits = 15;
constexpr int kExactPowers = 23; // 5^22 is the last power of five below 2^53
constexpr unsigned long long kExactLimit = 1ull << 53;

template <size_t N> constexpr std::array<unsigned long long, N> Powers(unsigned long long nBase) {
    std::array<unsigned long long, N> powers = {};
    powers[0] = 1;
    for (size_t i = 1; i < N; ++i)
        powers[i] = powers[i - 1] * nBase;
    return powers;
}
constexpr auto kPowersOfTen = Powers<kExactDigits + 1>(10);
constexpr auto kPowersOfFive = Powers<kExactPowers>(5);

// An integer n is a multiple of an odd d exactly when n times the inverse of d modulo 2^64
// is at most the quotient of the largest multiple below 2^64, and that product is then
// n / d: no division.
constexpr std::array<unsigned long long, kExactPowers> InversesOfFives() {
    std::array<unsigned long long, kExactPowers> inverses = {};
    for (size_t i = 0; i < kExactPowers; ++i) {
        const unsigned long long nFive = kPowersOfFive[i];
        unsigned long long nInverse = nFive; // right in the low three bits, as for any odd number
        for (int nStep = 0; nStep < 5; ++nStep)
            nInverse *= 2 - nFive * nInverse; // each step doubles the bits that are right
        inverses[i] = nInverse;
    }
    return inverses;
}
constexpr auto kInversesOfFives = InversesOfFives();
static_assert(kInversesOfFives[22] * kPowersOfFive[22] == 1);

constexpr std::array<unsigned long long, kExactPowers> LargestQuotients() {
    std::array<unsigned long long, kExactPowers> quotients = {};
    for (size_t i = 0; i < kExactPowers; ++i)
        quotients[i] = ~0ull / kPowersOfFive[i];
    return quotients;
}
constexpr auto kLargestQuotients = LargestQuotients();

constexpr std::array<double, kExactPowers> Halves() {
    std::array<double, kExactPowers> halves = {};
    halves[0] = 1.0;
    for (size_t i = 1; i < kExactPowers; ++i)
        halves[i] = halves[i - 1] / 2;
    return halves;
}
constexpr auto kHalves = Halves(); // 2^-i, which a multiplication applies exactly

// The largest integer that times 10^i stays within 2^53, looked up rather than divided for.
constexpr std::array<unsigned long long, kExactDigits + 1> ScaleLimits() {
    std::array<unsigned long long, kExactDigits + 1> limits = {};
    for (size_t i = 0; i < limits.size(); ++i)
        limits[i] = kExactLimit / kPowersOfTen[i];
    return limits;
}
constexpr auto kScaleLimits = ScaleLimits();

// The value of the nDigits digits, whose value is nMantissa, times ten to the power nTen
// when it is a double with no rounding at all: an integer below 2^53, or one that 5^-nTen
// divides, halved -nTen times. The usual short numbers take this way; being exact, it gives
// the correctly rounded value whatever precision the floating-point unit works in.
bool ExactValue(unsigned long long nMantissa, int nDigits, long long nTen, double& dValue) {
    if (nDigits > kExactDigits || nTen <= -kExactPowers || nTen > kExactDigits)
        return false;
    if (nTen >= 0) {
        const auto nPower = static_cast<size_t>(nTen);
        if (nMantissa > kScaleLimits[nPower])
            return false;
        // Converted as signed, which machines do in one step: the value is below 2^53.
        dValue = static_cast<double>(static_cast<long long>(nMantissa * kPowersOfTen[nPower]));
        return true;
    }
    const auto nFives = static_cast<size_t>(-nTen);
    const unsigned long long nQuotient = nMantissa * kInversesOfFives[nFives];
    if (nQuotient > kLargestQuotients[nFives])
        return false;
    dValue = static_cast<double>(static_cast<long long>(nQuotient)) * kHalves[nFives];
    return true;
}

// Room for the digits, the one standing for dropped ones, "e" and the longest exponent.
constexpr int kFormSize = kMaxDigits + 1 + 1 + 20;

double Magnitude(const SDecimal& decimal) {
    char szForm[kFormSize];
    int nDigits = 0;
    unsigned long long nMantissa = 0; // of the first kExactDigits digits
    bool bDroppedNonZero = false;
    // The number is 0.d1d2d3... times ten to the power of nScale plus the exponent.
    long long nScale = 0;
    bool bFraction = false;
    for (const char* p = decimal.pMantissa; p < decimal.pMantissaEnd; ++p) {
        if (*p == '.') {
            bFraction = true;
        } else if (nDigits == 0 && *p == '0') {
            if (bFraction)
                --nScale;
        } else {
            if (!bFraction)
                ++nScale;
            if (nDigits < kExactDigits)
                nMantissa = nMantissa * 10 + static_cast<unsigned>(*p - '0');
            if (nDigits < kMaxDigits)
                szForm[nDigits++] = *p;
            else
                bDroppedNonZero = bDroppedNonZero || *p != '0';
        }
    }
    if (nDigits == 0)
        return 0.0;
    if (bDroppedNonZero)
        szForm[nDigits++] = '1';
    const long long nPower =
        std::clamp(nScale + ExponentOf(decimal), -kExponentLimit, kExponentLimit);
    double dExact = 0.0;
    if (ExactValue(nMantissa, nDigits, nPower - nDigits, dExact))
        return dExact;
    szForm[nDigits] = 'e';
    char* pFormEnd = std::to_chars(szForm + nDigits + 1, szForm + kFormSize, nPower - nDigits).ptr;

    double dValue = 0.0;
    if (std::from_chars(szForm, pFormEnd, dValue).ec == std::errc::result_out_of_range)
        dValue = nPower > 0 ? std::numeric_limits<double>::infinity() : 0.0; // above 1, or below
    return dValue;
}

// The usual number in one pass: up to kExactDigits digits with at most one point among
// them, after white space and a sign, no exponent after them, and a value that ExactValue
// finds exact; or no number at all. False for any other, which the long way reads; where
// both read a number, it is the same exact value.
bool ReadShortDecimal(const char* p, const char* pEnd, double& dValue) {
    p = SkipWhiteSpace(p, pEnd);
    const bool bNegative = p < pEnd && *p == '-';
    p = SkipSign(p, pEnd);
    // The value is built as the digits come and their number checked once after them, by
    // ExactValue: a value that wrapped around meanwhile, of too many digits, is thrown away.
    unsigned long long nMantissa = 0;
    const auto takeDigits = [&] {
        const char* const pDigits = p;
        for (; p < pEnd && IsDigit(*p); ++p)
            nMantissa = nMantissa * 10 + static_cast<unsigned>(*p - '0');
        return static_cast<int>(p - pDigits);
    };
    const int nWhole = takeDigits();
    int nFraction = 0;
    if (p < pEnd && *p == '.') {
        ++p;
        nFraction = takeDigits();
    }
    const int nDigits = nWhole + nFraction;
    if (nDigits == 0) {
        dValue = 0.0; // no number, as the long way finds too
        return true;
    }
    double dMagnitude = 0.0;
    if ((p < pEnd && IsExponentLetter(*p)) ||
        !ExactValue(nMantissa, nDigits, -nFraction, dMagnitude))
        return false;
    dValue = bNegative ? -dMagnitude : dMagnitude;
    return true;
}

// Any number the short way does not read. Kept out of the short way's function, whose
// frame would otherwise hold the long way's room for the digits at every call.
[[gnu::noinline]] double ReadLongDecimal(const char* p, const char* pEnd) {
    const SDecimal decimal = Scan(p, pEnd);
    if (!decimal.pMantissa)
        return 0.0;
    const double dMagnitude = Magnitude(decimal);
    return decimal.bNegative ? -dMagnitude : dMagnitude;
}

} // namespace

const char* ScanDecimal(const char* p, const char* pEnd) {
    return Scan(p, pEnd).pEnd;
}

double ReadDecimal(const char* p, const char* pEnd) {
    double dShort = 0.0;
    if (ReadShortDecimal(p, pEnd, dShort))
        return dShort;
    return ReadLongDecimal(p, pEnd);
}

float NarrowBeyondFloat(double dValue) {
    // Halfway between the largest float and the next power of two rounds to even: up.
    constexpr double dHalfwayPastMax = 0x1.ffffffp127;
    const float fMagnitude =
        std::fabs(dValue) < dHalfwayPastMax ? FLT_MAX : std::numeric_limits<float>::infinity();
    return dValue < 0 ? -fMagnitude : fMagnitude;
}

const char* ScanInteger(const char* p, const char* pEnd) {
    const char* pDigits = SkipSign(SkipWhiteSpace(p, pEnd), pEnd);
    const char* pDigitsEnd = SkipDigits(pDigits, pEnd);
    return pDigitsEnd > pDigits ? pDigitsEnd : p;
}

int ReadInteger(const char* p, const char* pEnd) {
    const char* pSign = SkipWhiteSpace(p, pEnd);
    const char* pDigits = SkipSign(pSign, pEnd);
    // The magnitude of INT_MIN: enough for either end of the range.
    constexpr long long nLimit = -static_cast<long long>(INT_MIN);
    long long nValue = 0;
    for (const char* q = pDigits; q < pEnd && IsDigit(*q); ++q)
        nValue = std::min(nValue * 10 + (*q - '0'), nLimit);
    if (pDigits > pSign && *pSign == '-')
        return static_cast<int>(std::max(-nValue, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(nValue, static_cast<long long>(INT_MAX)));
}
