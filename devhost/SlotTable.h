// Tables of operations for the development host's objects, filled by position. Every
// position that an object does not implement stops the process with its name, so a call
// through a wrong position cannot pass unnoticed.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace devhost {

[[noreturn]] void StopOnUnexpectedSlot(const char* pszInterface, std::size_t nPosition);

template <class Tag, std::size_t I> void __stdcall UnexpectedSlot() {
    StopOnUnexpectedSlot(Tag::kName, I);
}

template <class Tag, std::size_t N> class CSlotTable {
public:
    CSlotTable() : CSlotTable(std::make_index_sequence<N>()) {}

    template <class Fn> CSlotTable& Set(std::size_t nPosition, Fn* pfn) {
        m_slots.at(nPosition) = reinterpret_cast<const void*>(pfn);
        return *this;
    }
    const void* const* Data() const { return m_slots.data(); }

private:
    template <std::size_t... I>
    explicit CSlotTable(std::index_sequence<I...>)
        : m_slots{reinterpret_cast<const void*>(&UnexpectedSlot<Tag, I>)...} {}

    std::array<const void*, N> m_slots;
};

} // namespace devhost
