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
    int GetCount() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }

    // Makes the array nNewSize long. Surviving elements keep their contents, added ones
    // are all zero, 0 frees the storage. nGrowBy -1 keeps the current growth step. When
    // the storage cannot grow the array is left as it was.
    void SetSize(int nNewSize, int nGrowBy = -1) {
        if (nNewSize < 0)
            AfxThrowInvalidArgException();
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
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

    void RemoveAll() { SetSize(0); }

    // Exchanges the two arrays' elements; nothing is copied or allocated.
    void Swap(CArray& other) noexcept {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nCapacity, other.m_nCapacity);
        std::swap(m_nGrowBy, other.m_nGrowBy);
    }

    T& ElementAt(int nIndex) { return m_pData[CheckedIndex(nIndex)]; }
    const T& GetAt(int nIndex) const { return m_pData[CheckedIndex(nIndex)]; }
    void SetAt(int nIndex, const T& value) { ElementAt(nIndex) = value; }
    T& operator[](int nIndex) { return ElementAt(nIndex); }
    const T& operator[](int nIndex) const { return GetAt(nIndex); }

private:
    int CheckedIndex(int nIndex) const {
        if (nIndex < 0 || nIndex >= m_nSize)
            AfxThrowInvalidArgException();
        return nIndex;
    }

    void Reserve(int nNewSize) {
        // Grow by half the size at least, so that adding one element at a time stays
        // linear however large the array gets.
        const int nStep = m_nGrowBy > 0 ? m_nGrowBy : std::max(4, m_nSize / 2);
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
    int m_nGrowBy = 0;
};
