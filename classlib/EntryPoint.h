// Every operation the host calls runs through here: no C++ exception may reach a host
// built with another compiler, so a failure ends the operation quietly with its failure
// result. Operations that use the class library also switch to the module's own state.
#pragma once

#include "ModuleState.h"

template <class R, class F> R CallFromHost(R failed, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

template <class F> void CallFromHost(F&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

template <class R, class F> R CallInModuleState(R failed, F&& body) noexcept {
    return CallFromHost(failed, [&]() -> R {
        AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
        return body();
    });
}

template <class F> void CallInModuleState(F&& body) noexcept {
    CallFromHost([&] {
        AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
        body();
    });
}
