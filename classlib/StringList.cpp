/*
 * Makes and frees the blocks that hold a list's strings, where an index splits by shift and mask
 * into a block and a slot.
 */
#include "StringList.h"

#include <algorithm>
#include <utility>

namespace {

// The shift for the power of two at or above the size: 100 gives 7, so 128 strings; 1 or less
// gives 0, and 16 is the most.
int BlockShift(int nBlockSize) {
    int nShift = 0;
    while (nShift < 16 && (1 << nShift) < nBlockSize)
        ++nShift;
    return nShift;
}

} // namespace

CStringList::CStringList(int nBlockSize) : m_nBlockShift(BlockShift(nBlockSize)) {}

CStringList::~CStringList() {
    RemoveAll();
}

CString* CStringList::TailBlock() {
    const int nBlock = m_nCount >> m_nBlockShift;
    if (nBlock == m_blocks.GetSize()) {
        // The table has room for the block before the block is made, so that a failure of
        // either leaves the list as it was.
        m_blocks.SetSize(nBlock + 1);
        try {
            m_blocks[nBlock] =
                CAllocator<CString>().allocate(static_cast<size_t>(1) << m_nBlockShift);
        } catch (...) {
            m_blocks.SetSize(nBlock);
            throw;
        }
    }
    return m_blocks[nBlock];
}

void CStringList::RemoveAll() noexcept {
    const int nBlockSize = 1 << m_nBlockShift;
    for (int nBlock = 0; nBlock < m_blocks.GetSize(); ++nBlock) {
        CString* const pBlock = m_blocks[nBlock];
        // With 600 strings in blocks of 256, the last block has 88 to destroy; a block left
        // without strings has none.
        const int nStrings = std::min(nBlockSize, m_nCount - nBlock * nBlockSize);
        for (int i = 0; i < nStrings; ++i)
            pBlock[i].~CString();
        CAllocator<CString>().deallocate(pBlock, 0);
    }
    m_blocks.SetSize(0);
    m_pTailBlock = nullptr;
    m_nCount = 0;
}

void CStringList::Swap(CStringList& other) noexcept {
    m_blocks.Swap(other.m_blocks);
    std::swap(m_pTailBlock, other.m_pTailBlock);
    std::swap(m_nCount, other.m_nCount);
    // Goes with the blocks, as indexes are split by it.
    std::swap(m_nBlockShift, other.m_nBlockShift);
}
