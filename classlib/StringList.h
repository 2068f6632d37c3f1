// List of CString, added to at its tail and walked from its head. The strings lie side by
// side in blocks of a fixed number, found through a table of the blocks, so that a line
// costs its string and no link; the blocks are freed with the list.
#pragma once

#include "Array.h"
#include "String.h"

struct CPositionTag;
using POSITION = CPositionTag*;

class CStringList {
public:
    // Blocks hold the power of two at or above nBlockSize strings.
    explicit CStringList(int nBlockSize = 10);
    ~CStringList();
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    POSITION AddTail(const CString& str);
    POSITION AddTail(CString&& str);
    // Exchanges the two lists' lines; nothing is copied or allocated.
    void Swap(CStringList& other) noexcept;

    POSITION GetHeadPosition() const;
    // Return the element at pos and move pos to the next one, null past the end.
    const CString& GetNext(POSITION& pos) const;
    CString& GetNext(POSITION& pos);

private:
    template <class S> POSITION Add(S&& str);
    CString& At(int nIndex) const;
    // The index at pos, with pos moved on.
    int Advance(POSITION& pos) const;
    void RemoveAll() noexcept;

    CArray<CString*> m_blocks; // each the storage of 1 << m_nBlockShift strings
    int m_nCount = 0;
    int m_nBlockShift;
};
