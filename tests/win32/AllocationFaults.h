// The fault build's allocation counter, as a test reaches it through the loaded module's
// exports (tests/support/FaultExports.cpp).
#pragma once

#include "LoadedModule.h"

class CAllocationFaults {
public:
    explicit CAllocationFaults(const CLoadedModule& module)
        : m_pfnFailAfter(module.Export<void (*)(int)>("FaultsFailAfter")),
          m_pfnLiveBlocks(module.Export<long (*)()>("FaultsLiveBlocks")),
          m_pfnAttempts(module.Export<long (*)()>("FaultsAttempts")) {}

    // Runs the operation with the allocation nFailAt allocations from its start failing;
    // true when the operation got that far, that is when the failure was met.
    template <class Operation> bool RunFailingAt(int nFailAt, Operation&& operation) const {
        const long nAttempts = m_pfnAttempts();
        m_pfnFailAfter(nFailAt);
        operation();
        const bool bFailureMet = m_pfnAttempts() - nAttempts > nFailAt;
        m_pfnFailAfter(-1);
        return bFailureMet;
    }

    // Blocks the module allocated and has not freed.
    long LiveBlocks() const { return m_pfnLiveBlocks(); }
    // Allocations the module attempted since it was loaded.
    long Attempts() const { return m_pfnAttempts(); }

private:
    void (*m_pfnFailAfter)(int);
    long (*m_pfnLiveBlocks)();
    long (*m_pfnAttempts)();
};
