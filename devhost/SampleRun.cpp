/*
 * Builds the sample chart once, then starts sessions on it; PrepareHome is a separate step that
 * StartSession does not take itself.
 */
#include "SampleRun.h"

#include "ChartLayout.h"

namespace devhost {

// The class declares the bars before the index, which is built from them. The options are held by
// reference and must outlive this object.
CSampleRun::CSampleRun(const SOptions& options)
    : m_options(options), m_home(options.strHome), m_bars(MakeSampleBars(kSampleBarCount)),
      m_index(m_bars) {}

bool CSampleRun::PrepareHome() const {
    return m_home.Prepare(m_options.strObservers, m_options.strFormat, m_options.bReplaceList);
}

std::unique_ptr<CHostSession> CSampleRun::StartSession() const {
    auto pSession =
        std::make_unique<CHostSession>(m_options.strModule, m_home.Directory(), m_bars, m_index);
    CPageServices& services = pSession->Services();
    services.cursor.nBar = m_options.nCursorBar;
    services.colors.background = m_options.colors.background;
    services.colors.text = m_options.colors.text;
    pSession->SetRect(PageRect(m_options.pageSize));
    return pSession;
}

} // namespace devhost
