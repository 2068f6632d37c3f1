/*
 * Checks which module state AfxGetModuleState gives: the one installed by the innermost live
 * AFX_MAINTAIN_STATE2 guard on the calling thread, or a default one when there is none. A guard
 * installs its state when built and puts the previous one back when destroyed, so nested blocks
 * unwind in reverse order.
 */
#include "classlib/ModuleState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// Makes a recognisable handle from a number; it is only compared, not used to reach a module. The
// step through intptr_t widens the int to pointer size.
HINSTANCE FakeInstance(int n) {
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(n));
}

TEST(ModuleState, OutsideEveryModuleTheStateIsNotTheModulesOwn) {
    EXPECT_NE(AfxGetModuleState(), AfxGetStaticModuleState());
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentInstanceHandle, nullptr);
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(ModuleState, GuardSwitchesAndRestoresNested) {
    AFX_MODULE_STATE* pOutside = AfxGetModuleState();
    AFX_MODULE_STATE other;
    other.m_hCurrentInstanceHandle = FakeInstance(0x1000);
    other.m_hCurrentResourceHandle = FakeInstance(0x2000);
    {
        AFX_MAINTAIN_STATE2 outer(AfxGetStaticModuleState());
        EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
        {
            AFX_MAINTAIN_STATE2 inner(&other);
            EXPECT_EQ(AfxGetModuleState(), &other);
            EXPECT_EQ(AfxGetModuleState()->m_hCurrentInstanceHandle, FakeInstance(0x1000));
            EXPECT_EQ(AfxGetResourceHandle(), FakeInstance(0x2000));
        }
        EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
    }
    EXPECT_EQ(AfxGetModuleState(), pOutside);
}

TEST(ModuleState, GuardRestoresTheCallersStateWhenAnExceptionPasses) {
    AFX_MODULE_STATE caller;
    // Gives the caller a state of its own, so that restoring it is told apart from falling back to
    // the default.
    AFX_MAINTAIN_STATE2 callerGuard(&caller);
    try {
        AFX_MAINTAIN_STATE2 guard(AfxGetStaticModuleState());
        throw std::runtime_error("from inside the module");
    } catch (const std::runtime_error&) {
        // Leaving the try block has already destroyed the inner guard when the handler runs.
        EXPECT_EQ(AfxGetModuleState(), &caller);
    }
}

TEST(ModuleState, SwitchingAffectsTheCallingThreadOnly) {
    AFX_MAINTAIN_STATE2 guard(AfxGetStaticModuleState());
    AFX_MODULE_STATE* pSeenByOther = nullptr;
    // The join completes the write before the pointer is read, and the pointer is only compared.
    std::thread([&] { pSeenByOther = AfxGetModuleState(); }).join();
    EXPECT_NE(pSeenByOther, AfxGetStaticModuleState());
    EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
}

} // namespace
