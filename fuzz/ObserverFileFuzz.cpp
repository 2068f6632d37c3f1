// Any bytes as an observer file: reading never fails or reads out of bounds, and what the
// page would write back reads back as the same list.
#include "page/ObserverFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Flatten(const CStringList& list) {
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString& str = list.GetNext(pos);
        out += std::to_string(str.GetLength()) + ':';
        out.append(str.GetString(), static_cast<size_t>(str.GetLength()));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    CStringList read;
    SplitObserverText(reinterpret_cast<const char*>(pData), nSize, read);
    const std::string written = JoinObserverLines(read);
    CStringList reread;
    SplitObserverText(written.data(), written.size(), reread);
    if (Flatten(read) != Flatten(reread) || JoinObserverLines(reread) != written)
        std::abort();
    return 0;
}
