// The development host's objects for the plug-in handshake. Each is a plain record whose
// first word points to its table of operations, as the module expects of a host object,
// and each writes the calls it receives to a shared log.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace devhost {

class CCallLog {
public:
    // Takes a function that makes the entry, so that nothing is made while not recording.
    template <class MakeEntry> void Add(MakeEntry&& makeEntry) {
        if (m_bRecording)
            m_entries.push_back(makeEntry());
    }
    const std::vector<std::string>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }
    // Off while the host's own bookkeeping must not weigh on what is measured.
    void SetRecording(bool bRecording) { m_bRecording = bRecording; }

private:
    std::vector<std::string> m_entries;
    bool m_bRecording = true;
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
    bool bNoSite = false; // answers null, as a host without the chart's page site
};

// How a host writes a text into a buffer the module gives it.
enum class EBufferFill {
    kTerminated,        // the text, cut to the buffer less one byte, then a terminator
    kWithoutTerminator, // the text's bytes only, cut to the whole buffer: what the buffer
                        // held after them stays as it was
};

// Writes the text into the buffer of nSize bytes as the fill says.
void FillBuffer(char* pBuffer, std::size_t nSize, const std::string& text, EBufferFill fill);

// How QueryService answers service 100.
enum class EServiceAnswer {
    kServices,      // writes the host services, answers 1
    kWritesNothing, // fails: leaves the pointer as it was, answers 0
    kWritesNull,    // fails: writes null, answers 0
};

// One item of a menu as it was shown.
struct SMenuItem {
    UINT nId;
    UINT nState; // GetMenuState
    std::string strText;
};

// What one TrackPageMenu call received, and the menu's items, in order, during the call.
struct STrackPageMenuCall {
    int nValue;
    HINSTANCE hInstance;
    HMENU hMenu;
    int nZero1;
    int nZero2;
    void* pItems;
    std::vector<SMenuItem> items;
};

// IPluginHost: answers service 100 with the host services, gives its home directory, and
// shows page menus (here: records them and lets a test choose).
struct CPluginHost {
    CPluginHost(CCallLog& log, CHostServices& services, std::string strHomeDirectory);

    const void* const* pTable;
    CCallLog& log;
    CHostServices& services;
    std::string strHomeDirectory;
    // How the home directory is written into the module's buffer.
    EBufferFill homeFill = EBufferFill::kTerminated;
    EServiceAnswer serviceAnswer = EServiceAnswer::kServices;
    // Runs inside QueryService, before it answers.
    std::function<void()> onQueryService;
    std::vector<STrackPageMenuCall> menus;
    // Runs inside TrackPageMenu, as a user's choice would: given the provider of the items.
    std::function<void(void* pItems)> onTrackPageMenu;
};

} // namespace devhost
