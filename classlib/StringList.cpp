#include "StringList.h"

#include <cstdint>
#include <new>
#include <utility>

// A position is the element's index plus one, so that null ends a walk.

namespace {

int BlockShift(int nBlockSize) {
    int nShift = 0;
    while (nShift < 16 && (1 << nShift) < nBlockSize)
        ++nShift;
    return nShift;
}

POSITION PositionOf(int nIndex) {
    return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(nIndex) + 1);
}

int IndexOf(POSITION pos) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(pos) - 1);
}

} // namespace

CStringList::CStringList(int nBlockSize) : m_nBlockShift(BlockShift(nBlockSize)) {}

CStringList::~CStringList() {
    RemoveAll();
}

CString& CStringList::At(int nIndex) const {
    return m_blocks[nIndex >> m_nBlockShift][nIndex & ((1 << m_nBlockShift) - 1)];
}

template <class S> POSITION CStringList::Add(S&& str) {
    const int nBlockSize = 1 << m_nBlockShift;
    const int nBlock = m_nCount >> m_nBlockShift;
    if (nBlock == m_blocks.GetSize()) {
        // The table has room for the block before the block is made, so that a failure of
        // either leaves the list as it was.
        m_blocks.SetSize(nBlock + 1);
        try {
            m_blocks[nBlock] = CAllocator<CString>().allocate(static_cast<size_t>(nBlockSize));
        } catch (...) {
            m_blocks.SetSize(nBlock);
            throw;
        }
    }
    new (&m_blocks[nBlock][m_nCount & (nBlockSize - 1)]) CString(std::forward<S>(str));
    return PositionOf(m_nCount++);
}

POSITION CStringList::AddTail(const CString& str) {
    return Add(str);
}

POSITION CStringList::AddTail(CString&& str) {
    return Add(std::move(str));
}

void CStringList::RemoveAll() noexcept {
    for (int i = 0; i < m_nCount; ++i)
        At(i).~CString();
    for (int i = 0; i < m_blocks.GetSize(); ++i)
        CAllocator<CString>().deallocate(m_blocks[i], 0);
    m_blocks.SetSize(0);
    m_nCount = 0;
}

void CStringList::Swap(CStringList& other) noexcept {
    m_blocks.Swap(other.m_blocks);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_nBlockShift, other.m_nBlockShift);
}

POSITION CStringList::GetHeadPosition() const {
    return m_nCount > 0 ? PositionOf(0) : nullptr;
}

int CStringList::Advance(POSITION& pos) const {
    const int nIndex = IndexOf(pos);
    pos = nIndex + 1 < m_nCount ? PositionOf(nIndex + 1) : nullptr;
    return nIndex;
}

const CString& CStringList::GetNext(POSITION& pos) const {
    return At(Advance(pos));
}

CString& CStringList::GetNext(POSITION& pos) {
    return At(Advance(pos));
}
