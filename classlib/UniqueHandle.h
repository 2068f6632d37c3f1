// One owner for every kind of handle that must be given back. Traits names the handle's
// type, the value that means none, which values are handles, and the call that gives one
// back; each kind is then a typedef (Win32Handles.h, PlatformFile.cpp).
#pragma once

#include <utility>

template <class Traits> class CUniqueHandle {
public:
    using Handle = typename Traits::Handle;

    CUniqueHandle() noexcept : m_h(Traits::None()) {}
    explicit CUniqueHandle(Handle h) noexcept : m_h(h) {}
    ~CUniqueHandle() { Close(); }
    CUniqueHandle(CUniqueHandle&& other) noexcept : m_h(other.Release()) {}
    CUniqueHandle& operator=(CUniqueHandle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    CUniqueHandle(const CUniqueHandle&) = delete;
    CUniqueHandle& operator=(const CUniqueHandle&) = delete;

    bool IsValid() const { return Traits::IsValid(m_h); }
    Handle Get() const { return m_h; }
    // Hands the handle over; this owner then holds none.
    Handle Release() noexcept { return std::exchange(m_h, Traits::None()); }
    // Gives the handle back now; false when that failed (for a file: what was written may
    // not all be in it).
    bool Close() noexcept {
        const Handle h = Release();
        return !Traits::IsValid(h) || Traits::Close(h);
    }
    void Reset(Handle h = Traits::None()) noexcept {
        Close();
        m_h = h;
    }

private:
    Handle m_h;
};
