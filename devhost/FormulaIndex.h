// The indicator lines the development host offers for a series of bars, by name, as the
// charting application's formula system would: the bar's own fields and the MA, KDJ, RSI
// and MACD lines with their usual parameters.
#pragma once

#include "SampleData.h"

#include <string>
#include <vector>

namespace devhost {

class CFormulaIndex {
public:
    // Computes every line once, in double precision, and keeps it as floats.
    explicit CFormulaIndex(const std::vector<SBar>& bars);

    // The index of the line whose name is exactly strName, byte for byte; -1 if none.
    int Find(const std::string& strName) const;

    // NaN for a bar or line out of range and for a moving average's bars before its
    // window is full.
    float Value(int nBar, int nLine) const;

    int LineCount() const { return static_cast<int>(m_lines.size()); }
    // nLine must be a line's index; any other throws std::out_of_range.
    const std::string& LineName(int nLine) const;
    // Every line's name, in index order: the names a checker accepts.
    std::vector<std::string> LineNames() const;
    // The display name of the line's formula, in code page 936.
    const std::string& DisplayName(int nLine) const;

private:
    struct SLine {
        std::string strName;
        std::string strDisplayName;
        std::vector<float> values;
    };

    std::vector<SLine> m_lines;
    int m_nBars;
};

} // namespace devhost
