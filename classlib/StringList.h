// Doubly linked list of CString. Nodes are allocated a block at a time and recycled
// through a free list; the blocks are freed when the list is emptied.
#pragma once

#include "String.h"

struct CPositionTag;
using POSITION = CPositionTag*;

class CStringList {
public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList();
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    POSITION AddTail(const CString& str);
    POSITION AddTail(CString&& str);
    POSITION AddHead(const CString& str);
    void RemoveAll();
    // Exchanges the two lists' lines; nothing is copied or allocated.
    void Swap(CStringList& other) noexcept;
    void RemoveAt(POSITION pos);

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    POSITION FindIndex(int nIndex) const;
    // Return the element at pos and move pos to the next (previous) one, null past the end.
    CString& GetNext(POSITION& pos) const;
    CString& GetPrev(POSITION& pos) const;
    CString& GetAt(POSITION pos) const;

private:
    struct CNode;
    struct CBlock;

    template <class S> CNode* NewNode(S&& str);
    POSITION LinkTail(CNode* pNode);
    void FreeNode(CNode* pNode) noexcept;

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    CNode* m_pFree = nullptr;
    CBlock* m_pBlocks = nullptr;
    int m_nCount = 0;
    const int m_nBlockSize;
};
