// Growable array of plain records with checked element access.
#pragma once

#include "Allocator.h"
#include "Exceptions.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>
#include <utility>

template <class T> class CArray {
    static_assert(std::is_trivially_copyable_v<T>, "CArray holds plain records");

public:
    CArray() = default;
    ~CArray() { FreeStorage(); }
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return m_nSize; }

    // Makes the array nNewSize long. Surviving elements keep their contents, added ones
    // are all zero, 0 frees the storage. When the storage cannot grow the array is left
    // as it was. The growth step is always the array's own: callers pass -1 for it.
    void SetSize(int nNewSize, int /*nGrowBy*/ = -1) {
        if (nNewSize < 0)
            AfxThrowInvalidArgException();
        if (nNewSize == 0) {
            FreeStorage();
            return;
        }
        if (nNewSize > m_nCapacity)
            Reserve(nNewSize);
        if (nNewSize > m_nSize)
            std::memset(static_cast<void*>(m_pData + m_nSize), 0,
                        sizeof(T) * static_cast<size_t>(nNewSize - m_nSize));
        m_nSize = nNewSize;
    }

    // Exchanges the two arrays' elements; nothing is copied or allocated.
    void Swap(CArray& other) noexcept {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nCapacity, other.m_nCapacity);
    }

    T& operator[](int nIndex) { return m_pData[CheckedIndex(nIndex)]; }
    const T& operator[](int nIndex) const { return m_pData[CheckedIndex(nIndex)]; }

private:
    int CheckedIndex(int nIndex) const {
        if (nIndex < 0 || nIndex >= m_nSize)
            AfxThrowInvalidArgException();
        return nIndex;
    }

    void Reserve(int nNewSize) {
        // Grow by half the size at least, so that adding one element at a time stays
        // linear however large the array gets.
        const int nStep = std::max(4, m_nSize / 2);
        const int nCapacity = static_cast<int>(std::max<long long>(
            nNewSize, std::min<long long>(INT_MAX, static_cast<long long>(m_nCapacity) + nStep)));
        T* pNew = CAllocator<T>().allocate(static_cast<size_t>(nCapacity));
        if (m_nSize > 0)
            std::memcpy(static_cast<void*>(pNew), m_pData,
                        sizeof(T) * static_cast<size_t>(m_nSize));
        CAllocator<T>().deallocate(m_pData, static_cast<size_t>(m_nCapacity));
        m_pData = pNew;
        m_nCapacity = nCapacity;
    }

    void FreeStorage() {
        CAllocator<T>().deallocate(m_pData, static_cast<size_t>(m_nCapacity));
        m_pData = nullptr;
        m_nSize = m_nCapacity = 0;
    }

    T* m_pData = nullptr;
    int m_nSize = 0;
    int m_nCapacity = 0;
};
