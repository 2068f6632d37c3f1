// The module loaded and initialised as the host does it, with a temporary home directory:
// DllGetPluginObject2017(1, 1), Initialize, notification 26000, the registered provider.
#pragma once

#include "LoadedModule.h"
#include "devhost/Slots.h"
#include "TempHome.h"
#include "devhost/CallSlot.h"
#include "devhost/HostObjects.h"

#include <gtest/gtest.h>

class PluginSession : public testing::Test {
protected:
    // Members are built in the order of their declaration, not of this list: m_log, m_site and
    // m_services exist by the time m_host takes them, as does the home directory.
    explicit PluginSession(const char* pszModule = "Tarvimo.dll", bool bWithSettings = true)
        : m_module(pszModule), m_home(bWithSettings),
          m_host(m_log, m_services, m_home.Directory()) {}

    void SetUp() override {
        m_pfnGetObject = m_module.Export<GetPluginObjectFn>("DllGetPluginObject2017");
        m_pPlugin = m_pfnGetObject(1, 1);
        ASSERT_NE(m_pPlugin, nullptr);
        ASSERT_EQ(CallSlot<int>(m_pPlugin, slot::kInitialize, &m_host), 1);
        CallSlot<void>(m_pPlugin, slot::kOnNotify, 26000);
        ASSERT_EQ(m_site.providers.size(), 1u);
        m_pProvider = m_site.providers.back();
        // Forgets the calls made during set-up, so a test's log starts with its own.
        m_log.Clear();
    }
    // Releases every provider still in the site's list, then the plug-in. A test that releases a
    // provider itself must take it off the list first, and pages must be released by the test that
    // created them.
    void TearDown() override {
        for (void* pProvider : m_site.providers)
            CallSlot<void>(pProvider, slot::kProviderRelease);
        CallSlot<void>(m_pPlugin, slot::kPluginRelease);
    }

    static void* Query(void* pInterface, int nId) {
        return CallSlot<void*>(pInterface, slot::kQueryInterface, nId);
    }
    void* CreatePage(int nId = 2018) {
        return CallSlot<void*>(m_pProvider, slot::kCreatePage, nId);
    }
    // Goes through interface 2018, whose table holds the release operation, so another interface
    // of the page will do as the argument.
    static void ReleasePage(void* pPage) { CallSlot<void>(Query(pPage, 2018), slot::kPageRelease); }

    CLoadedModule m_module;
    CTempHome m_home;
    devhost::CCallLog m_log;
    devhost::CCornerPageSite m_site{m_log};
    devhost::CHostServices m_services{m_log, m_site};
    devhost::CPluginHost m_host;
    GetPluginObjectFn m_pfnGetObject = nullptr;
    void* m_pPlugin = nullptr;
    void* m_pProvider = nullptr;
};
