// Singly linked list of CString, added to at its tail and walked from its head. Nodes are
// allocated a block at a time; the blocks are freed with the list.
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
    // Exchanges the two lists' lines; nothing is copied or allocated.
    void Swap(CStringList& other) noexcept;

    POSITION GetHeadPosition() const;
    // Return the element at pos and move pos to the next one, null past the end.
    const CString& GetNext(POSITION& pos) const;
    CString& GetNext(POSITION& pos);

private:
    struct CNode;
    struct CBlock;

    template <class S> CNode* NewNode(S&& str);
    POSITION LinkTail(CNode* pNode);
    void RemoveAll() noexcept;

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    CNode* m_pFree = nullptr;
    CBlock* m_pBlocks = nullptr;
    int m_nCount = 0;
    const int m_nBlockSize;
};
