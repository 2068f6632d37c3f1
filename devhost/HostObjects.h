// The development host's objects for the plug-in handshake. Each is a plain record whose
// first word points to its table of operations, as the module expects of a host object,
// and each writes the calls it receives to a shared log.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace devhost {

class CCallLog {
public:
    void Add(std::string strEntry) { m_entries.push_back(std::move(strEntry)); }
    const std::vector<std::string>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
};

// ICornerPageSite: keeps the providers registered with it, in order.
struct CCornerPageSite {
    explicit CCornerPageSite(CCallLog& log);

    const void* const* pTable;
    CCallLog& log;
    std::vector<void*> providers;
};

// IHostServices: answers 27, 2023 with the corner-page site.
struct CHostServices {
    CHostServices(CCallLog& log, CCornerPageSite& site);

    const void* const* pTable;
    CCallLog& log;
    CCornerPageSite& site;
};

// IPluginHost: answers service 100 with the host services and gives its home directory.
struct CPluginHost {
    CPluginHost(CCallLog& log, CHostServices& services, std::string strHomeDirectory);

    const void* const* pTable;
    CCallLog& log;
    CHostServices& services;
    std::string strHomeDirectory;
    // A careless host: fills the whole buffer it is given and writes no terminator.
    bool bFillWholeBuffer = false;
    // Runs inside QueryService, before it answers.
    std::function<void()> onQueryService;
};

} // namespace devhost
