// List of CString, added to at its tail and walked from its head. The strings lie side by
// side in blocks of a fixed number, found through a table of the blocks, so that a line
// costs its string and no link; the blocks are freed with the list.
#pragma once

#include "Array.h"
#include "String.h"

#include <cstdint>
#include <new>
#include <utility>

struct CPositionTag;
using POSITION = CPositionTag*;

class CStringList {
public:
    // Blocks hold the power of two at or above nBlockSize strings. By default 256, 4 KB a
    // block: a long list, such as a large observer file, costs one allocation in 256 lines
    // beside its long texts, and a short one at most a block's spare room.
    explicit CStringList(int nBlockSize = 256);
    ~CStringList();
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // Inline, as a load adds every line of its file this way.
    POSITION AddTail(const CString& str) { return Add(str); }
    POSITION AddTail(CString&& str) { return Add(std::move(str)); }
    // The string of the nLength bytes at pch, made in its place in the list.
    POSITION AddTail(const char* pch, int nLength) { return Add(pch, nLength); }
    // Exchanges the two lists' lines; nothing is copied or allocated.
    void Swap(CStringList& other) noexcept;

    POSITION GetHeadPosition() const { return m_nCount > 0 ? PositionOf(0) : nullptr; }
    // The position of the line at nIndex, null when there is none.
    POSITION FindIndex(int nIndex) const {
        return nIndex >= 0 && nIndex < m_nCount ? PositionOf(nIndex) : nullptr;
    }
    // Return the element at pos and move pos to the next one, null past the end. Inline,
    // as every walk of the lines takes this step once a line.
    const CString& GetNext(POSITION& pos) const { return At(Advance(pos)); }
    CString& GetNext(POSITION& pos) { return At(Advance(pos)); }

private:
    // A position is the element's index plus one, so that null ends a walk.
    static POSITION PositionOf(int nIndex) {
        return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(nIndex) + 1);
    }
    static int IndexOf(POSITION pos) {
        return static_cast<int>(reinterpret_cast<std::uintptr_t>(pos) - 1);
    }

    template <class... A> POSITION Add(A&&... args) {
        const int nSlot = m_nCount & ((1 << m_nBlockShift) - 1);
        if (nSlot == 0)
            m_pTailBlock = TailBlock();
        new (m_pTailBlock + nSlot) CString(std::forward<A>(args)...);
        return PositionOf(m_nCount++);
    }
    // The block that the next string goes into, made if it is not there yet: a string that
    // failed to be made leaves its block behind, for the next one.
    CString* TailBlock();
    CString& At(int nIndex) const {
        return m_blocks[nIndex >> m_nBlockShift][nIndex & ((1 << m_nBlockShift) - 1)];
    }
    // The index at pos, with pos moved on.
    int Advance(POSITION& pos) const {
        const int nIndex = IndexOf(pos);
        pos = nIndex + 1 < m_nCount ? PositionOf(nIndex + 1) : nullptr;
        return nIndex;
    }
    void RemoveAll() noexcept;

    CArray<CString*> m_blocks;       // each the storage of 1 << m_nBlockShift strings
    CString* m_pTailBlock = nullptr; // the last block, into which strings are added
    int m_nCount = 0;
    int m_nBlockShift;
};
