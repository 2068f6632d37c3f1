/*
 * Checks the generator of sample daily bars and the index that computes formula lines over a
 * series of bars. The bar tests judge dates with a calendar of their own. The index tests mostly
 * build short series by hand, look a line up with Find and pass its position to Value. A failed
 * lookup gives -1 and then NaN, which equals no expected figure, so a misspelt line name cannot
 * pass.
 */
#include "devhost/FormulaIndex.h"
#include "devhost/SampleData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using devhost::CFormulaIndex;
using devhost::MakeSampleBars;
using devhost::SBar;

// A tuple of references gives field-by-field comparison, exact for the floats. It must not outlive
// the bar, so use it within one expression.
auto Fields(const SBar& bar) {
    return std::tie(bar.nDate, bar.nTime, bar.fOpen, bar.fHigh, bar.fLow, bar.fClose, bar.fVolume);
}

// Days since 1 March of year 0 in the proleptic Gregorian calendar; weekday 0 is Monday.
int DayNumber(unsigned nDate) {
    int nYear = static_cast<int>(nDate / 10000);
    const int nMonth = static_cast<int>(nDate / 100 % 100);
    const int nDay = static_cast<int>(nDate % 100);
    // January and February count to the year before, which puts the leap day at the end of a year.
    // 20240102 becomes year 2023, day 307, and in all day 739192.
    if (nMonth <= 2)
        --nYear;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0, 31 and 61 for
    // March, April and May. The division must stay integral.
    const int nDayOfYear = (153 * ((nMonth + 9) % 12) + 2) / 5 + nDay - 1;
    return nYear * 365 + nYear / 4 - nYear / 100 + nYear / 400 + nDayOfYear;
}

int Weekday(unsigned nDate) {
    // Day 0 is a Wednesday, hence the 2. For 20240102 this is 739194 % 7 = 1, a Tuesday.
    return (DayNumber(nDate) + 2) % 7;
}

TEST(SampleBars, SameOnEveryCall) {
    const std::vector<SBar> first = MakeSampleBars(300);
    const std::vector<SBar> second = MakeSampleBars(300);
    ASSERT_EQ(first.size(), 300u);
    // Asserted, not just expected, because the loop indexes second by the length of first.
    ASSERT_EQ(second.size(), 300u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(Fields(first[i]), Fields(second[i])) << "bar " << i;
}

// Written down from one run: a change of the generator or the calendar shows here.
TEST(SampleBars, PinnedFirstAndLastBars) {
    const std::vector<SBar> bars = MakeSampleBars(300);
    const SBar first = {20240102, 1500, 19.93f, 20.45f, 19.73f, 20.45f, 814400.0f};
    // The 299 weekdays after Tuesday 20240102 are 59 weeks and 4 weekdays, or 419 days with the
    // last weekend crossed: Monday 20250224.
    const SBar last = {20250224, 1500, 20.13f, 20.36f, 20.01f, 20.17f, 930200.0f};
    EXPECT_EQ(Fields(bars.front()), Fields(first));
    EXPECT_EQ(Fields(bars.back()), Fields(last));
}

TEST(SampleBars, ConsecutiveWeekdays) {
    const std::vector<SBar> bars = MakeSampleBars(300);
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_LT(Weekday(bars[i].nDate), 5) << bars[i].nDate;
        if (i > 0) {
            // A Friday is followed by a Monday, any other day by the next.
            const int nGap = Weekday(bars[i - 1].nDate) == 4 ? 3 : 1;
            // Day numbers are subtracted, not the dates, as 20240201 - 20240131 would be 70.
            EXPECT_EQ(DayNumber(bars[i].nDate) - DayNumber(bars[i - 1].nDate), nGap)
                << bars[i - 1].nDate << " to " << bars[i].nDate;
        }
    }
}

TEST(SampleBars, PricesAndVolumesArePlausible) {
    // 5000 weekdays are 7000 days, about 19 years, which gives a drift out of the band of 10 to 30
    // time to show.
    for (const SBar& bar : MakeSampleBars(5000)) {
        EXPECT_GE(bar.fHigh, std::max(bar.fOpen, bar.fClose)) << bar.nDate;
        EXPECT_LE(bar.fLow, std::min(bar.fOpen, bar.fClose)) << bar.nDate;
        EXPECT_GE(bar.fLow, 10.0f) << bar.nDate;
        EXPECT_LE(bar.fHigh, 30.0f) << bar.nDate;
        EXPECT_GT(bar.fVolume, 0.0f) << bar.nDate;
        EXPECT_EQ(bar.nTime, 1500u) << bar.nDate;
    }
}

TEST(SampleBars, NoneForACountOfZeroOrLess) {
    EXPECT_TRUE(MakeSampleBars(0).empty());
    EXPECT_TRUE(MakeSampleBars(-1).empty());
}

// Date and time are the same on every bar, so among these bars only the position tells equal ones
// apart.
SBar Bar(float fOpen, float fHigh, float fLow, float fClose, float fVolume = 1000) {
    return {20240102, 1500, fOpen, fHigh, fLow, fClose, fVolume};
}

// Closes 10, 12, 11, 14, 13, 12. The KDJ window of nine bars spans the whole series.
const std::vector<SBar> kHandBars = {
    Bar(10, 11, 9, 10, 500), Bar(10, 12, 10, 12), Bar(12, 13, 11, 11),
    Bar(11, 14, 11, 14),     Bar(14, 15, 13, 13), Bar(13, 14, 12, 12),
};

TEST(FormulaIndex, NamesInOrderWithTheirDisplayNames) {
    const std::string strMa = "MA \xBE\xF9\xCF\xDF";                   // MA 均线
    const std::string strKdj = "KDJ \xCB\xE6\xBB\xFA\xD6\xB8\xB1\xEA"; // KDJ 随机指标
    const std::string strRsi =
        "RSI \xCF\xE0\xB6\xD4\xC7\xBF\xC8\xF5\xD6\xB8\xB1\xEA"; // RSI 相对强弱指标
    const std::string strMacd = "MACD \xD6\xB8\xCA\xFD\xC6\xBD\xBB\xAC\xD2\xEC\xCD\xAC\xC6\xBD"
                                "\xBE\xF9\xCF\xDF"; // MACD 指数平滑异同平均线
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"CLOSE", "\xCA\xD5\xC5\xCC\xBC\xDB"}, // 收盘价
        {"OPEN", "\xBF\xAA\xC5\xCC\xBC\xDB"},  // 开盘价
        {"HIGH", "\xD7\xEE\xB8\xDF\xBC\xDB"},  // 最高价
        {"LOW", "\xD7\xEE\xB5\xCD\xBC\xDB"},   // 最低价
        {"VOL", "\xB3\xC9\xBD\xBB\xC1\xBF"},   // 成交量
        {"MA.MA1", strMa},
        {"MA.MA2", strMa},
        {"MA.MA3", strMa},
        {"MA.MA4", strMa},
        {"KDJ.K", strKdj},
        {"KDJ.D", strKdj},
        {"KDJ.J", strKdj},
        {"RSI.RSI1", strRsi},
        {"RSI.RSI2", strRsi},
        {"RSI.RSI3", strRsi},
        {"MACD.DIF", strMacd},
        {"MACD.DEA", strMacd},
        {"MACD.MACD", strMacd},
    };
    const CFormulaIndex index(kHandBars);
    ASSERT_EQ(index.LineCount(), static_cast<int>(lines.size()));
    for (int i = 0; i < index.LineCount(); ++i) {
        const auto& [strName, strDisplayName] = lines[static_cast<size_t>(i)];
        EXPECT_EQ(index.Find(strName), i) << strName;
        EXPECT_EQ(index.LineName(i), strName);
        EXPECT_EQ(index.DisplayName(i), strDisplayName) << strName;
    }
}

TEST(FormulaIndex, OnlyTheExactNameIsFound) {
    const CFormulaIndex index(kHandBars);
    // The length 7 keeps the zero byte in the string, so a comparison that stopped at it would
    // find MA.MA1. The others differ by case or blanks, are empty, or name no existing line in
    // full.
    for (const std::string& strName :
         {std::string(), std::string("close"), std::string("Ma.MA1"), std::string(" CLOSE"),
          std::string("CLOSE "), std::string("MA.MA1\t"), std::string("MA.MA1\0", 7),
          std::string("MA"), std::string("MA.MA5"), std::string("MA.MA"), std::string("KDJ.k")})
        EXPECT_EQ(index.Find(strName), -1) << '"' << strName << '"';
}

TEST(FormulaIndex, NaNOutsideTheBarsAndLines) {
    const CFormulaIndex index(kHandBars);
    const int nBars = static_cast<int>(kHandBars.size());
    EXPECT_TRUE(std::isnan(index.Value(-1, 0)));
    EXPECT_TRUE(std::isnan(index.Value(nBars, 0)));
    EXPECT_TRUE(std::isnan(index.Value(0, -1)));
    EXPECT_TRUE(std::isnan(index.Value(0, index.LineCount())));
    EXPECT_EQ(index.Value(nBars - 1, 0), 12.0f);
    EXPECT_THROW(index.LineName(index.LineCount()), std::out_of_range);
    EXPECT_THROW(index.DisplayName(-1), std::out_of_range);

    // The set of lines does not depend on the bars; with none, even bar 0 is outside.
    const CFormulaIndex empty({});
    EXPECT_EQ(empty.LineCount(), index.LineCount());
    EXPECT_TRUE(std::isnan(empty.Value(0, 0)));
}

// Closes 1, 2, ..., 60: the mean of the n closes up to bar b is b + 1 - (n - 1) / 2.
TEST(FormulaIndex, MovingAveragesWaitForTheirWindow) {
    std::vector<SBar> bars;
    for (int i = 1; i <= 60; ++i)
        bars.push_back(Bar(1, 100, 1, static_cast<float>(i)));
    const CFormulaIndex index(bars);
    for (const auto& [pszLine, nWindow] :
         {std::pair{"MA.MA1", 5}, {"MA.MA2", 10}, {"MA.MA3", 20}, {"MA.MA4", 60}}) {
        const int nLine = index.Find(pszLine);
        for (int nBar = 0; nBar < nWindow - 1; ++nBar)
            EXPECT_TRUE(std::isnan(index.Value(nBar, nLine))) << pszLine << " bar " << nBar;
        // The first full window and the last bar: for a window of 5 these give 5 - 2 = 3 and 60 -
        // 2 = 58. For 60 both are bar 59.
        for (int nBar : {nWindow - 1, 59})
            EXPECT_FLOAT_EQ(index.Value(nBar, nLine), nBar + 1 - (nWindow - 1) / 2.0f)
                << pszLine << " bar " << nBar;
    }
}

struct ValueCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* pszName;
    const char* pszLine;
    int nBar;
    double dExpected;
};

class HandValue : public testing::TestWithParam<ValueCase> {};

TEST_P(HandValue, MatchesTheWorkedFigure) {
    const ValueCase& c = GetParam();
    const CFormulaIndex index(kHandBars);
    // The figure is worked out in double and rounded to float once; the comparison allows 4 units
    // in the last place for rounding inside the index.
    EXPECT_FLOAT_EQ(index.Value(c.nBar, index.Find(c.pszLine)), static_cast<float>(c.dExpected));
}

// KDJ: RSV 50, 100, 50 on bars 0 to 2 (ranges 9..11, 9..12, 9..13); K and D each take a
// third of the new value and two thirds of their last. RSI: bar 0 has no change; the
// changes are +2, -1, +3, each average taking a sixth, twelfth or 24th of it.
// MACD: EMA12 and EMA26 of the closes from 10, DEA taking a fifth of DIF.
constexpr double kK1 = (100 + 2 * 50) / 3.0;
// 66.67 and twice 50, over 3, give 55.56, so J on bar 1 is 3 * 66.67 - 2 * 55.56 = 88.89.
constexpr double kD1 = (kK1 + 2 * 50) / 3.0;
constexpr double kK2 = (50 + 2 * kK1) / 3.0;
constexpr double kD2 = (kK2 + 2 * kD1) / 3.0;
// 134 / 13 - 274 / 27, about 0.1595. On bar 0 both averages are the close itself, so DIF starts at
// 0.
constexpr double kDif1 = (2 * 12 + 11 * 10) / 13.0 - (2 * 12 + 25 * 10) / 27.0;
constexpr double kDif2 = (2 * 11 + 11 * (134 / 13.0)) / 13.0 - (2 * 11 + 25 * (274 / 27.0)) / 27.0;
// DEA starts at 0, so on bar 1 it is kDif1 / 5. Here that carries 8 tenths and the new DIF 2
// tenths: about 0.0661.
constexpr double kDea2 = (2 * kDif2 + 8 * (kDif1 / 5)) / 10;

// The RSI averages start from 0. For RSI1 the upward one is 2/6 on bar 1, then 10/36 against 6/36
// downward, which is 62.5. On bar 3 it is 158/216 against 30/216, hence 158 / 188. The MA1 window
// moves from closes adding up to 60 to closes adding up to 62.
INSTANTIATE_TEST_SUITE_P(
    WorkedFigures, HandValue,
    testing::Values(
        ValueCase{"close", "CLOSE", 3, 14}, ValueCase{"open", "OPEN", 2, 12},
        ValueCase{"high", "HIGH", 4, 15}, ValueCase{"low", "LOW", 0, 9},
        ValueCase{"volume", "VOL", 0, 500},
        ValueCase{"ma1_first_full_window", "MA.MA1", 4, 60 / 5.0},
        ValueCase{"ma1_window_moves_on", "MA.MA1", 5, 62 / 5.0},
        ValueCase{"k_starts_at_rsv", "KDJ.K", 0, 50}, ValueCase{"d_starts_at_k", "KDJ.D", 0, 50},
        ValueCase{"k_1", "KDJ.K", 1, kK1}, ValueCase{"d_1", "KDJ.D", 1, kD1},
        ValueCase{"j_1", "KDJ.J", 1, 3 * kK1 - 2 * kD1}, ValueCase{"k_2", "KDJ.K", 2, kK2},
        ValueCase{"d_2", "KDJ.D", 2, kD2}, ValueCase{"j_2", "KDJ.J", 2, 3 * kK2 - 2 * kD2},
        ValueCase{"rsi_first_bar_no_change", "RSI.RSI1", 0, 50},
        ValueCase{"rsi_first_move_up", "RSI.RSI1", 1, 100},
        ValueCase{"rsi1_2", "RSI.RSI1", 2, 62.5}, // (5/6 * 2/6) / (1/6 + 5/6 * 2/6)
        ValueCase{"rsi1_3", "RSI.RSI1", 3, 158.0 / 188 * 100},
        ValueCase{"rsi2_2", "RSI.RSI2", 2, 22.0 / 34 * 100},
        ValueCase{"rsi3_first_move_up", "RSI.RSI3", 1, 100},
        ValueCase{"rsi3_2", "RSI.RSI3", 2, 46.0 / 70 * 100},
        ValueCase{"dif_starts_at_zero", "MACD.DIF", 0, 0}, ValueCase{"dif_1", "MACD.DIF", 1, kDif1},
        ValueCase{"dea_1", "MACD.DEA", 1, kDif1 / 5},
        ValueCase{"macd_1", "MACD.MACD", 1, (kDif1 - kDif1 / 5) * 2},
        ValueCase{"dif_2", "MACD.DIF", 2, kDif2}, ValueCase{"dea_2", "MACD.DEA", 2, kDea2},
        ValueCase{"macd_2", "MACD.MACD", 2, (kDif2 - kDea2) * 2}),
    [](const auto& info) { return std::string(info.param.pszName); });

// No range and no change: RSV and RSI are the middle, 50, and MACD stays at zero.
TEST(FormulaIndex, FlatSeries) {
    const CFormulaIndex index(std::vector<SBar>(30, Bar(10, 10, 10, 10)));
    for (int nBar : {0, 1, 29}) {
        // A zero range and a zero sum of changes need a value of their own, as 0 / 0 would give
        // NaN.
        for (const char* pszLine : {"KDJ.K", "KDJ.D", "KDJ.J", "RSI.RSI1", "RSI.RSI2", "RSI.RSI3"})
            EXPECT_EQ(index.Value(nBar, index.Find(pszLine)), 50.0f) << pszLine << " bar " << nBar;
        for (const char* pszLine : {"MACD.DIF", "MACD.DEA", "MACD.MACD"})
            EXPECT_EQ(index.Value(nBar, index.Find(pszLine)), 0.0f) << pszLine << " bar " << nBar;
    }
}

// A high of 20 on bar 0 keeps every close of 10 at the bottom of the range (RSV 0) while it
// is among the last nine bars; on bar 9 it has left, the range is flat and RSV is 50.
TEST(FormulaIndex, KdjRangeCoversTheLastNineBars) {
    std::vector<SBar> bars(10, Bar(10, 10, 10, 10));
    bars[0].fHigh = 20;
    const CFormulaIndex index(bars);
    const int nK = index.Find("KDJ.K");
    // K starts at 0 on bar 0 and stays there while RSV is 0; bar 8 is the last whose nine bars
    // include bar 0. Bar 9 takes a third of 50 and two thirds of 0: 16.67.
    EXPECT_EQ(index.Value(8, nK), 0.0f);
    EXPECT_FLOAT_EQ(index.Value(9, nK), static_cast<float>(50 / 3.0));
}

} // namespace
