// The report's warnings counted by keyword, for the summary that ends it: the last line is
// the one a long report shows first, and tells what to search it for.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace checker {

class CWarningTally {
public:
    // The warnings of one observer line.
    void AddLine(const std::vector<std::string>& warnings);
    // The warnings about a file as a whole.
    void AddFile(const std::vector<std::string>& warnings);

    bool AnyWarning() const { return m_nWarnings > 0; }
    // "合计：12 行，2 行有警告；警告 3 个：name-unresolved 2 个、value-not-number 1 个", its
    // keywords in their alphabetical order, and a line end.
    std::string Text() const;

private:
    int m_nLines = 0;
    int m_nLinesWarned = 0;
    int m_nWarnings = 0;
    std::map<std::string, int> m_byKeyword;
};

} // namespace checker
