// Any bytes as pasted text: splitting never faults or reads past the text; every piece is
// non-empty, trimmed, holds neither a carriage return nor "&", and lies in the text in
// order.
#include "editor/PasteSplitter.h"
#include "classlib/WhiteSpace.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::string text(reinterpret_cast<const char*>(pData), nSize);
    const CString strText(text.data(), static_cast<int>(text.size()));
    size_t nSearchFrom = 0;
    bool bAny = false;
    const bool bFound = SplitPastedText(strText, [&](const CString& strPiece) {
        const std::string piece(strPiece.GetString(), static_cast<size_t>(strPiece.GetLength()));
        const size_t nAt = text.find(piece, nSearchFrom);
        if (piece.empty() || piece.find_first_of("\r&") != std::string::npos ||
            IsWhiteSpace(piece.front()) || IsWhiteSpace(piece.back()) || nAt == std::string::npos)
            std::abort();
        nSearchFrom = nAt + piece.size();
        bAny = true;
    });
    if (bFound != bAny)
        std::abort();
    return 0;
}
