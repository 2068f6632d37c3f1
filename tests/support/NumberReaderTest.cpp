// The number reader against the table, on each build: the native one, whose C runtime reads
// more forms than the module's, and the Windows one.
#include "tests/support/NumberCases.h"

#include "page/NumberReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

class NumberReader : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberReader, ReadsAsTheWindowsRuntime) {
    const NumberCase& c = GetParam();
    const char* p = c.text.data();
    const char* pEnd = p + c.text.size();
    EXPECT_EQ(ScanDecimal(p, pEnd) - p, c.nDecimalLength);
    EXPECT_TRUE(SameNumber(ReadDecimal(p, pEnd), c.dValue));
    EXPECT_TRUE(SameNumber(ReadFloat(p, pEnd), c.fValue));
    EXPECT_EQ(ScanInteger(p, pEnd) - p, c.nIntegerLength);
    EXPECT_EQ(ReadInteger(p, pEnd), c.nValue);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberReader, testing::ValuesIn(NumberCases()),
                         [](const auto& info) { return std::string(info.param.pszName); });

// The reader stops at the end it is given, wherever the number would go on.
TEST(NumberReader, ReadsNothingPastTheEnd) {
    const char sz[] = "12e3";
    EXPECT_EQ(ReadDecimal(sz, sz + 2), 12.0);
    EXPECT_EQ(ReadDecimal(sz, sz + 3), 12.0);
    EXPECT_EQ(ScanDecimal(sz, sz + 3), sz + 2);
    EXPECT_EQ(ReadInteger(sz, sz + 1), 1);
    EXPECT_EQ(ReadDecimal(sz, sz), 0.0);
    EXPECT_EQ(ScanInteger(sz, sz), sz);
}

// The exact short way against the correctly rounded long one, which std::from_chars takes,
// for decimals of up to 15 digits with the point anywhere in them or before them: those
// that it computes and those that it leaves to the long way alike.
TEST(NumberReader, ShortDecimalsReadAsTheLongWayRoundsThem) {
    const char* const digitTexts[] = {"0",
                                      "1",
                                      "5",
                                      "25",
                                      "105",
                                      "3125",
                                      "48828125",
                                      "762939453125",
                                      "999999999999999",
                                      "900719925474099",
                                      "123456789012345",
                                      "100000000000000"};
    for (const char* pszDigits : digitTexts) {
        const std::string digits = pszDigits;
        for (size_t nPoint = 0; nPoint <= digits.size() + 8; ++nPoint) {
            // The point nPoint places from the end, leading zeros where it goes past them.
            std::string text = digits;
            if (nPoint > text.size())
                text.insert(0, nPoint - text.size(), '0');
            text.insert(text.size() - nPoint, ".");
            for (const std::string& form : {text, "-" + text}) {
                double dLong = 0;
                ASSERT_EQ(std::from_chars(form.data(), form.data() + form.size(), dLong).ec,
                          std::errc());
                EXPECT_TRUE(SameNumber(ReadDecimal(form.data(), form.data() + form.size()), dLong))
                    << form;
            }
        }
    }
}

TEST(NarrowToFloat, RoundsLikeTheHardware) {
    EXPECT_EQ(NarrowToFloat(0.1), 0.1f);
    EXPECT_EQ(NarrowToFloat(3.4028234663852886e38), std::numeric_limits<float>::max());
    EXPECT_EQ(NarrowToFloat(3.4028235e38 * (1 + 1e-9)), std::numeric_limits<float>::max());
    EXPECT_EQ(NarrowToFloat(0x1.ffffffp127), std::numeric_limits<float>::infinity());
    EXPECT_EQ(NarrowToFloat(-1e39), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(NarrowToFloat(std::nan(""))));
    EXPECT_TRUE(std::signbit(NarrowToFloat(-0.0)));
}

} // namespace
