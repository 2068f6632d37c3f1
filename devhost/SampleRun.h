// What each of devhost's chart commands runs on: the home readied from the options, the
// sample chart's bars and formula index, and the module's session on them, showing the
// options' cursor bar and colours in the options' page rectangle.
#pragma once

#include "FormulaIndex.h"
#include "HomeDirectory.h"
#include "HostSession.h"
#include "Options.h"
#include "SampleData.h"

#include <memory>
#include <vector>

namespace devhost {

class CSampleRun {
public:
    explicit CSampleRun(const SOptions& options);

    // Readies the home for the run; false with a message on stderr when it cannot be.
    bool PrepareHome() const;
    // Loads the module into a session on the home and the chart. Throws
    // std::runtime_error as CHostSession does.
    std::unique_ptr<CHostSession> StartSession() const;

    const CRunHome& Home() const { return m_home; }
    const std::vector<SBar>& Bars() const { return m_bars; }
    const CFormulaIndex& Index() const { return m_index; }

private:
    const SOptions& m_options;
    CRunHome m_home;
    std::vector<SBar> m_bars;
    CFormulaIndex m_index;
};

} // namespace devhost
