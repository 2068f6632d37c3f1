#include "FormulaIndex.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace devhost {

namespace {

using Series = std::vector<double>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Code page 936 bytes, spelt out so that every compiler stores them alike.
const char kCloseName[] = "\xCA\xD5\xC5\xCC\xBC\xDB";                           // 收盘价
const char kOpenName[] = "\xBF\xAA\xC5\xCC\xBC\xDB";                            // 开盘价
const char kHighName[] = "\xD7\xEE\xB8\xDF\xBC\xDB";                            // 最高价
const char kLowName[] = "\xD7\xEE\xB5\xCD\xBC\xDB";                             // 最低价
const char kVolumeName[] = "\xB3\xC9\xBD\xBB\xC1\xBF";                          // 成交量
const char kMaName[] = "MA \xBE\xF9\xCF\xDF";                                   // MA 均线
const char kKdjName[] = "KDJ \xCB\xE6\xBB\xFA\xD6\xB8\xB1\xEA";                 // KDJ 随机指标
const char kRsiName[] = "RSI \xCF\xE0\xB6\xD4\xC7\xBF\xC8\xF5\xD6\xB8\xB1\xEA"; // RSI 相对强弱指标
const char kMacdName[] = "MACD \xD6\xB8\xCA\xFD\xC6\xBD\xBB\xAC\xD2\xEC\xCD\xAC\xC6\xBD\xBE\xF9"
                         "\xCF\xDF"; // MACD 指数平滑异同平均线

template <class Field> Series FieldOf(const std::vector<SBar>& bars, Field field) {
    Series x;
    x.reserve(bars.size());
    for (const SBar& bar : bars)
        x.push_back(bar.*field);
    return x;
}

// The mean of the last n values, summed afresh for each bar so that no rounding drifts
// along the series; NaN until n values are there.
Series MovingAverage(const Series& x, int n) {
    const size_t nWindow = static_cast<size_t>(n);
    Series y(x.size(), kNaN);
    for (size_t i = nWindow - 1; i < x.size(); ++i) {
        double dSum = 0;
        for (size_t j = i + 1 - nWindow; j <= i; ++j)
            dSum += x[j];
        y[i] = dSum / n;
    }
    return y;
}

// The best of the last n values by pick, or of all values so far while there are fewer.
template <class Pick> Series Extreme(const Series& x, int n, Pick pick) {
    const size_t nWindow = static_cast<size_t>(n);
    Series y(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const size_t nFirst = i + 1 >= nWindow ? i + 1 - nWindow : 0;
        y[i] = *std::max_element(x.begin() + nFirst, x.begin() + i + 1, pick);
    }
    return y;
}

Series Highest(const Series& x, int n) {
    return Extreme(x, n, std::less<double>());
}
Series Lowest(const Series& x, int n) {
    return Extreme(x, n, std::greater<double>());
}

// Y = (m*X + (n-m)*Y') / n, starting from the first X.
Series WeightedAverage(const Series& x, int n, int m) {
    Series y(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = i == 0 ? x[0] : (m * x[i] + (n - m) * y[i - 1]) / n;
    return y;
}

// Y = (2*X + (n-1)*Y') / (n+1), starting from the first X.
Series ExponentialAverage(const Series& x, int n) {
    Series y(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = i == 0 ? x[0] : (2 * x[i] + (n - 1) * y[i - 1]) / (n + 1);
    return y;
}

// Where the window's high equals its low the close has no place in the range; it is taken
// as the middle, 50.
Series RawStochastic(const Series& close, const Series& high, const Series& low, int n) {
    const Series highest = Highest(high, n);
    const Series lowest = Lowest(low, n);
    Series rsv(close.size());
    for (size_t i = 0; i < close.size(); ++i) {
        const double dRange = highest[i] - lowest[i];
        rsv[i] = dRange == 0 ? 50 : (close[i] - lowest[i]) / dRange * 100;
    }
    return rsv;
}

// The first bar has no previous close and counts as no change. Where the average change
// is zero, as on a flat series, neither side is stronger: 50.
Series RelativeStrength(const Series& close, int n) {
    Series rise(close.size()), change(close.size());
    for (size_t i = 1; i < close.size(); ++i) {
        const double dDelta = close[i] - close[i - 1];
        rise[i] = std::max(dDelta, 0.0);
        change[i] = std::abs(dDelta);
    }
    const Series averageRise = WeightedAverage(rise, n, 1);
    const Series averageChange = WeightedAverage(change, n, 1);
    Series rsi(close.size());
    for (size_t i = 0; i < close.size(); ++i)
        rsi[i] = averageChange[i] == 0 ? 50 : averageRise[i] / averageChange[i] * 100;
    return rsi;
}

template <class Combine> Series Combined(const Series& a, const Series& b, Combine combine) {
    Series y(a.size());
    std::transform(a.begin(), a.end(), b.begin(), y.begin(), combine);
    return y;
}

std::vector<float> Narrowed(const Series& x) {
    return std::vector<float>(x.begin(), x.end());
}

} // namespace

CFormulaIndex::CFormulaIndex(const std::vector<SBar>& bars)
    : m_nBars(static_cast<int>(bars.size())) {
    const Series close = FieldOf(bars, &SBar::fClose);
    const Series open = FieldOf(bars, &SBar::fOpen);
    const Series high = FieldOf(bars, &SBar::fHigh);
    const Series low = FieldOf(bars, &SBar::fLow);
    const Series volume = FieldOf(bars, &SBar::fVolume);

    const Series k = WeightedAverage(RawStochastic(close, high, low, 9), 3, 1);
    const Series d = WeightedAverage(k, 3, 1);
    const Series j = Combined(k, d, [](double dK, double dD) { return 3 * dK - 2 * dD; });

    const Series dif = Combined(ExponentialAverage(close, 12), ExponentialAverage(close, 26),
                                std::minus<double>());
    const Series dea = ExponentialAverage(dif, 9);
    const Series macd =
        Combined(dif, dea, [](double dDif, double dDea) { return (dDif - dDea) * 2; });

    m_lines = {
        {"CLOSE", kCloseName, Narrowed(close)},
        {"OPEN", kOpenName, Narrowed(open)},
        {"HIGH", kHighName, Narrowed(high)},
        {"LOW", kLowName, Narrowed(low)},
        {"VOL", kVolumeName, Narrowed(volume)},
        {"MA.MA1", kMaName, Narrowed(MovingAverage(close, 5))},
        {"MA.MA2", kMaName, Narrowed(MovingAverage(close, 10))},
        {"MA.MA3", kMaName, Narrowed(MovingAverage(close, 20))},
        {"MA.MA4", kMaName, Narrowed(MovingAverage(close, 60))},
        {"KDJ.K", kKdjName, Narrowed(k)},
        {"KDJ.D", kKdjName, Narrowed(d)},
        {"KDJ.J", kKdjName, Narrowed(j)},
        {"RSI.RSI1", kRsiName, Narrowed(RelativeStrength(close, 6))},
        {"RSI.RSI2", kRsiName, Narrowed(RelativeStrength(close, 12))},
        {"RSI.RSI3", kRsiName, Narrowed(RelativeStrength(close, 24))},
        {"MACD.DIF", kMacdName, Narrowed(dif)},
        {"MACD.DEA", kMacdName, Narrowed(dea)},
        {"MACD.MACD", kMacdName, Narrowed(macd)},
    };
}

int CFormulaIndex::Find(const std::string& strName) const {
    for (int i = 0; i < LineCount(); ++i) {
        if (m_lines[static_cast<size_t>(i)].strName == strName)
            return i;
    }
    return -1;
}

float CFormulaIndex::Value(int nBar, int nLine) const {
    if (nLine < 0 || nLine >= LineCount() || nBar < 0 || nBar >= m_nBars)
        return std::numeric_limits<float>::quiet_NaN();
    return m_lines[static_cast<size_t>(nLine)].values[static_cast<size_t>(nBar)];
}

std::vector<std::string> CFormulaIndex::LineNames() const {
    std::vector<std::string> names;
    for (int nLine = 0; nLine < LineCount(); ++nLine)
        names.push_back(LineName(nLine));
    return names;
}

const std::string& CFormulaIndex::LineName(int nLine) const {
    return m_lines.at(static_cast<size_t>(nLine)).strName;
}

const std::string& CFormulaIndex::DisplayName(int nLine) const {
    return m_lines.at(static_cast<size_t>(nLine)).strDisplayName;
}

} // namespace devhost
