// The interface protocol shared with the host: every interface is a table of __stdcall
// operations whose position 0 answers an integer interface id with a pointer to that
// interface of the same object, or null. There is no reference counting.
#pragma once

static_assert(sizeof(void*) == 4, "the host contract is 32-bit");

struct IGeneric {
    virtual void* __stdcall QueryInterface(int nInterfaceId) = 0;
};

// The id every object answers with its main interface.
constexpr int kIdMainInterface = 0;
