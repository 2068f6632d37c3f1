// The number reader against msvcrt.dll itself, the runtime whose atof the module has
// always read its numbers with: the table first, then many generated texts, among them the
// hardest ones to round, the points halfway between two doubles.
#include "tests/support/NumberCases.h"

#include "page/NumberReader.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// msvcrt.dll's own functions, looked up by name so that no other runtime's stand in.
struct SMsvcrt {
    double(__cdecl* atof)(const char*);
    long(__cdecl* atol)(const char*);
    double(__cdecl* strtod)(const char*, char**);
    long(__cdecl* strtol)(const char*, char**, int);
};

template <class Fn> Fn Lookup(const char* pszName) {
    void* pFunction =
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("msvcrt.dll"), pszName));
    if (!pFunction)
        throw std::runtime_error(std::string("msvcrt.dll has no ") + pszName);
    return reinterpret_cast<Fn>(pFunction);
}

const SMsvcrt& Msvcrt() {
    static const SMsvcrt msvcrt = {
        Lookup<decltype(SMsvcrt::atof)>("atof"), Lookup<decltype(SMsvcrt::atol)>("atol"),
        Lookup<decltype(SMsvcrt::strtod)>("strtod"), Lookup<decltype(SMsvcrt::strtol)>("strtol")};
    return msvcrt;
}

// What msvcrt.dll makes of a text.
struct SMsvcrtReading {
    int nDecimalLength; // strtod's end
    double dValue;      // atof
    int nIntegerLength; // strtol's end
    long nValue;        // strtol: the nearest end of the range for a number beyond it
    bool bInRange;      // strtol did not clamp
    long nAtol;         // atol, which wraps around instead of clamping
};

SMsvcrtReading ReadWithMsvcrt(const std::string& text) {
    const SMsvcrt& msvcrt = Msvcrt();
    const char* psz = text.c_str();
    SMsvcrtReading reading = {};
    char* pEnd = nullptr;
    msvcrt.strtod(psz, &pEnd);
    reading.nDecimalLength = static_cast<int>(pEnd - psz);
    reading.dValue = msvcrt.atof(psz);
    errno = 0;
    reading.nValue = msvcrt.strtol(psz, &pEnd, 10);
    reading.bInRange = errno != ERANGE;
    reading.nIntegerLength = static_cast<int>(pEnd - psz);
    reading.nAtol = msvcrt.atol(psz);
    return reading;
}

// Where the reader and msvcrt.dll disagree on the text; empty when they agree.
std::string Disagreement(const std::string& text) {
    const SMsvcrtReading msvcrt = ReadWithMsvcrt(text);
    const char* p = text.data();
    const char* pEnd = p + text.size();
    std::string strWhat;
    if (ScanDecimal(p, pEnd) - p != msvcrt.nDecimalLength)
        strWhat += " decimal length";
    if (!SameNumber(ReadDecimal(p, pEnd), msvcrt.dValue))
        strWhat += " value";
    if (ScanInteger(p, pEnd) - p != msvcrt.nIntegerLength)
        strWhat += " integer length";
    const int nInteger = ReadInteger(p, pEnd);
    if (nInteger != msvcrt.nValue || (msvcrt.bInRange && nInteger != msvcrt.nAtol))
        strWhat += " integer";
    return strWhat.empty() ? strWhat : "\"" + text + "\":" + strWhat;
}

// Checks every text, reporting the first few that disagree and how many do.
void ExpectAgreement(const std::vector<std::string>& texts) {
    int nDisagreeing = 0;
    std::string strFirst;
    for (const std::string& text : texts) {
        const std::string strWhat = Disagreement(text);
        if (strWhat.empty())
            continue;
        if (++nDisagreeing <= 5)
            strFirst += strWhat.substr(0, 200) + "\n";
    }
    EXPECT_EQ(nDisagreeing, 0) << "of " << texts.size() << " texts, first:\n" << strFirst;
}

TEST(MsvcrtNumbers, TableIsWhatMsvcrtReads) {
    for (const NumberCase& c : NumberCases()) {
        const SMsvcrtReading msvcrt = ReadWithMsvcrt(c.text);
        EXPECT_EQ(msvcrt.nDecimalLength, c.nDecimalLength) << c.pszName;
        EXPECT_TRUE(SameNumber(msvcrt.dValue, c.dValue)) << c.pszName;
        EXPECT_TRUE(SameNumber(NarrowToFloat(msvcrt.dValue), c.fValue)) << c.pszName;
        EXPECT_EQ(msvcrt.nIntegerLength, c.nIntegerLength) << c.pszName;
        EXPECT_EQ(msvcrt.nValue, c.nValue) << c.pszName;
        if (msvcrt.bInRange) {
            EXPECT_EQ(msvcrt.nAtol, c.nValue) << c.pszName;
        }
    }
}

// Texts of the bytes that numbers are made of, and a few that end them, in any order.
TEST(MsvcrtNumbers, ReaderAgreesOnTextsOfNumberBytes) {
    const std::string kBytes = "0123456789000111...eeEdDDxX++--  \t\v\x1C\xA1inafINF#,";
    std::mt19937 random(1);
    std::uniform_int_distribution<size_t> byte(0, kBytes.size() - 1);
    std::uniform_int_distribution<int> length(0, 16);
    std::vector<std::string> texts;
    for (int i = 0; i < 50000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += kBytes[byte(random)];
        texts.push_back(text);
    }
    ExpectAgreement(texts);
}

// Well-formed numbers of up to 40 digits with exponents over the whole double range and
// past its ends, in every spelling.
TEST(MsvcrtNumbers, ReaderAgreesOnNumbersOfAnySize) {
    const char* const kSigns[] = {"", "", "-", "+", " ", " -"};
    const char kLetters[] = "eEdD";
    std::mt19937 random(2);
    std::uniform_int_distribution<int> digitCount(1, 40), digit(0, 9), pick(0, 5);
    std::uniform_int_distribution<int> exponent(-360, 330);
    std::vector<std::string> texts;
    for (int i = 0; i < 50000; ++i) {
        std::string text = kSigns[pick(random)];
        const int nDigits = digitCount(random);
        std::uniform_int_distribution<int> point(-1, nDigits);
        const int nPoint = point(random);
        for (int n = 0; n < nDigits; ++n) {
            if (n == nPoint)
                text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (pick(random) > 0)
            text += kLetters[pick(random) % 4] + std::to_string(exponent(random));
        texts.push_back(text);
    }
    ExpectAgreement(texts);
}

// The exact decimal digits of m times two to the power e, and the power of ten of the last
// digit.
std::pair<std::string, int> ExactDecimal(uint64_t m, int e) {
    std::vector<int> digits; // least significant first
    for (; m > 0; m /= 10)
        digits.push_back(static_cast<int>(m % 10));
    const auto multiply = [&digits](int nFactor) {
        int nCarry = 0;
        for (int& d : digits) {
            const int v = d * nFactor + nCarry;
            d = v % 10;
            nCarry = v / 10;
        }
        if (nCarry > 0)
            digits.push_back(nCarry);
    };
    int nPower = 0;
    for (; e > 0; --e)
        multiply(2);
    for (; e < 0; ++e, --nPower)
        multiply(5);
    std::string text;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d)
        text += static_cast<char>('0' + *d);
    return {text, nPower};
}

// Points halfway between two doubles, over the whole range and at its ends, written out
// exactly (a tie), with a nonzero digit after all of their digits (just above), and cut
// short (just below).
TEST(MsvcrtNumbers, ReaderAgreesHalfwayBetweenDoubles) {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<uint64_t> bits(0, 0x7FEFFFFFFFFFFFFFull);
    std::vector<uint64_t> doubles = {0,
                                     1,
                                     0x000FFFFFFFFFFFFFull,
                                     0x0010000000000000ull,
                                     0x7FEFFFFFFFFFFFFFull,
                                     0x3FF0000000000000ull};
    for (int i = 0; i < 400; ++i)
        doubles.push_back(bits(random));
    std::vector<std::string> texts;
    for (const uint64_t nBits : doubles) {
        const int nBiased = static_cast<int>(nBits >> 52);
        const uint64_t nFraction = nBits & 0xFFFFFFFFFFFFFull;
        const uint64_t m = nBiased == 0 ? nFraction : nFraction | (1ull << 52);
        const int e = nBiased == 0 ? -1074 : nBiased - 1075;
        const auto [digits, nPower] = ExactDecimal(2 * m + 1, e - 1);
        const std::string sign = nBits % 3 == 0 ? "-" : "";
        texts.push_back(sign + digits + "e" + std::to_string(nPower));
        texts.push_back(sign + digits + "1D" + std::to_string(nPower - 1));
        const size_t nCut = 17 + nBits % 8;
        if (digits.size() > nCut)
            texts.push_back(sign + digits.substr(0, nCut) + "e" +
                            std::to_string(nPower + static_cast<int>(digits.size() - nCut)));
    }
    ExpectAgreement(texts);
}

} // namespace
