#include "StringList.h"

#include <new>
#include <utility>

namespace {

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

template <class... A> POSITION CStringList::Add(A&&... args) {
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
    new (&m_blocks[nBlock][m_nCount & (nBlockSize - 1)]) CString(std::forward<A>(args)...);
    return PositionOf(m_nCount++);
}

POSITION CStringList::AddTail(const CString& str) {
    return Add(str);
}

POSITION CStringList::AddTail(CString&& str) {
    return Add(std::move(str));
}

POSITION CStringList::AddTail(const char* pch, int nLength) {
    return Add(pch, nLength);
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
