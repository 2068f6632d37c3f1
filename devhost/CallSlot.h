// Calls operation nPosition of an interface the way a host built with another compiler
// does: through the table pointer at the object's first word, __stdcall, the interface
// pointer first. Nothing of the module's own declarations is used, so a wrong position
// on either side shows.
#pragma once

template <class R, class... Args> R CallSlot(void* pInterface, int nPosition, Args... args) {
    using Operation = R(__stdcall*)(void*, Args...);
    auto* const* pTable = *static_cast<Operation* const*>(pInterface);
    return pTable[nPosition](pInterface, args...);
}
