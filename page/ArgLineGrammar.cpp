/*
 * Finds a kind's operator by searching the parse's table; kCompareRange gives null.
 */
#include "ArgLineGrammar.h"

const char* ComparisonOperatorText(int nKind) {
    for (const SComparisonOperator& op : kComparisonOperators) {
        if (op.nKind == nKind)
            return op.szText;
    }
    return nullptr;
}
