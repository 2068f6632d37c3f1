#include "StringList.h"

#include <new>
#include <utility>

struct CStringList::CNode {
    CNode* pNext;
    CString data;
};

// A block is its header followed by room for m_nBlockSize nodes.
struct CStringList::CBlock {
    CBlock* pNext;

    CNode* Slot(int i) {
        auto* pFirst = reinterpret_cast<unsigned char*>(this) + SlotOffset();
        return reinterpret_cast<CNode*>(pFirst + static_cast<size_t>(i) * sizeof(CNode));
    }
    static size_t SlotOffset() {
        return (sizeof(CBlock) + alignof(CNode) - 1) / alignof(CNode) * alignof(CNode);
    }
};

CStringList::CStringList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CStringList::~CStringList() {
    RemoveAll();
}

template <class S> CStringList::CNode* CStringList::NewNode(S&& str) {
    if (!m_pFree) {
        CAllocator<unsigned char> alloc;
        const size_t nBytes =
            CBlock::SlotOffset() + sizeof(CNode) * static_cast<size_t>(m_nBlockSize);
        auto* pBlock = reinterpret_cast<CBlock*>(alloc.allocate(nBytes));
        pBlock->pNext = m_pBlocks;
        m_pBlocks = pBlock;
        // Thread the raw slots onto the free list through their first word, last first,
        // so that nodes are handed out in address order.
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            auto* pSlot = pBlock->Slot(i);
            *reinterpret_cast<CNode**>(pSlot) = m_pFree;
            m_pFree = pSlot;
        }
    }
    CNode* pNode = m_pFree;
    CNode* pNextFree = *reinterpret_cast<CNode**>(pNode);
    new (pNode) CNode{nullptr, std::forward<S>(str)}; // the free list stays intact if it throws
    m_pFree = pNextFree;
    return pNode;
}

POSITION CStringList::AddTail(const CString& str) {
    return LinkTail(NewNode(str));
}

POSITION CStringList::AddTail(CString&& str) {
    return LinkTail(NewNode(std::move(str)));
}

POSITION CStringList::LinkTail(CNode* pNode) {
    (m_pTail ? m_pTail->pNext : m_pHead) = pNode;
    m_pTail = pNode;
    ++m_nCount;
    return reinterpret_cast<POSITION>(pNode);
}

void CStringList::RemoveAll() noexcept {
    for (CNode* pNode = m_pHead; pNode;) {
        CNode* pNext = pNode->pNext;
        pNode->~CNode();
        pNode = pNext;
    }
    CAllocator<unsigned char> alloc;
    while (m_pBlocks) {
        CBlock* pNext = m_pBlocks->pNext;
        alloc.deallocate(reinterpret_cast<unsigned char*>(m_pBlocks), 0);
        m_pBlocks = pNext;
    }
    m_pHead = m_pTail = m_pFree = nullptr;
    m_nCount = 0;
}

void CStringList::Swap(CStringList& other) noexcept {
    std::swap(m_pHead, other.m_pHead);
    std::swap(m_pTail, other.m_pTail);
    std::swap(m_pFree, other.m_pFree);
    std::swap(m_pBlocks, other.m_pBlocks);
    std::swap(m_nCount, other.m_nCount);
}

POSITION CStringList::GetHeadPosition() const {
    return reinterpret_cast<POSITION>(m_pHead);
}

const CString& CStringList::GetNext(POSITION& pos) const {
    const CNode* pNode = reinterpret_cast<const CNode*>(pos);
    pos = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
}

CString& CStringList::GetNext(POSITION& pos) {
    CNode* pNode = reinterpret_cast<CNode*>(pos);
    pos = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
}
