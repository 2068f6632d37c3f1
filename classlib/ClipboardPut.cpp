#include "ClipboardPut.h"

#include "UniqueHandle.h"
#include "Win32Handles.h"

#include <climits>
#include <cstring>
#include <utility>

namespace {

// A global memory block made here, freed unless the clipboard took it.
struct SGlobalTraits {
    using Handle = HGLOBAL;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return ::GlobalFree(h) == nullptr; }
};
using CGlobalMemory = CUniqueHandle<SGlobalTraits>;

// A block the clipboard can take, holding nBytes written by fill and a terminator of
// nTerminator zero bytes; empty when there is no memory for it.
template <class Fill>
CGlobalMemory MakeBlock(std::size_t nBytes, std::size_t nTerminator, Fill&& fill) {
    CGlobalMemory block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nBytes + nTerminator));
    bool bFilled = false;
    if (block.IsValid()) {
        const CGlobalLock lock(block.Get());
        bFilled = lock.Data() && fill(static_cast<char*>(lock.Data()));
    }
    return bFilled ? std::move(block) : CGlobalMemory();
}

// Hands the block to the clipboard, which owns it from then on.
bool Give(UINT nFormat, CGlobalMemory& block) {
    if (!::SetClipboardData(nFormat, block.Get()))
        return false;
    block.Release();
    return true;
}

} // namespace

bool PutClipboardText(HWND hOwner, const char* pchText, std::size_t nLength) {
    if (nLength > static_cast<std::size_t>(INT_MAX))
        return false;
    const int nNarrow = static_cast<int>(nLength);
    const int nWide =
        nNarrow == 0 ? 0 : ::MultiByteToWideChar(CP_ACP, 0, pchText, nNarrow, nullptr, 0);
    if (nNarrow > 0 && nWide <= 0)
        return false;
    // Both blocks are made before the clipboard is emptied, so that a want of memory leaves
    // it as it was.
    CGlobalMemory wide =
        MakeBlock(sizeof(wchar_t) * static_cast<std::size_t>(nWide), sizeof(wchar_t), [&](char* p) {
            return nWide == 0 ||
                   ::MultiByteToWideChar(CP_ACP, 0, pchText, nNarrow, reinterpret_cast<wchar_t*>(p),
                                         nWide) == nWide;
        });
    CGlobalMemory narrow = MakeBlock(nLength, 1, [&](char* p) {
        std::memcpy(p, pchText, nLength);
        return true;
    });
    if (!wide.IsValid() || !narrow.IsValid())
        return false;
    const CClipboardOpen clipboard(hOwner);
    if (!clipboard.IsOpen() || !::EmptyClipboard())
        return false;
    const bool bWide = Give(CF_UNICODETEXT, wide);
    const bool bNarrow = Give(CF_TEXT, narrow);
    return bWide || bNarrow;
}
