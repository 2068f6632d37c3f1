#include "TarvimoPluginObject.h"

#include "classlib/EntryPoint.h"
#include "HostPointers.h"
#include "PluginData.h"
#include "TarvimoCornerPageProvider.h"
#include "classlib/WinApp.h"

#include <memory>

namespace {

constexpr int kSiteKind = 27;
constexpr int kSiteCornerPages = 2023;

} // namespace

void* CTarvimoPluginObject::FindInterface(int nInterfaceId) {
    switch (nInterfaceId) {
    case kIdMainInterface:
    case kIdPlugin: {
        IPlugin* p = this;
        return p;
    }
    case kIdPluginNeedLoginNotify: {
        IPluginNeedLoginNotify* p = this;
        return p;
    }
    case kIdPluginRegularDLL: {
        IPluginRegularDLL* p = this;
        return p;
    }
    default:
        return nullptr;
    }
}

// Each further interface's QueryInterface is its own override here, reached through its
// own table, and gives the main one's answer.
void* __stdcall CTarvimoPluginObject::QueryInterface(int nInterfaceId) {
    return CallInModuleState<void*>(nullptr, [&] { return FindInterface(nInterfaceId); });
}

const char* const* __stdcall CTarvimoPluginObject::GetDependencies() {
    return CallInModuleState<const char* const*>(nullptr, [] { return g_apszDependencies; });
}

const SPluginDescriptor* __stdcall CTarvimoPluginObject::GetDescriptor() {
    return CallInModuleState<const SPluginDescriptor*>(nullptr, [] { return &g_descriptor; });
}

int __stdcall CTarvimoPluginObject::Initialize(IPluginHost* pHost) {
    CallInModuleState([&] {
        // Stored first: the host may call back into the module while it answers. The
        // services are only what this host gives, nothing of an earlier one: none from a
        // null host or a QueryService that fails without writing.
        g_pPluginHost = pHost;
        g_pHostServices = nullptr;
        if (pHost)
            pHost->QueryService(kServiceHost, reinterpret_cast<void**>(&g_pHostServices));
    });
    return 1;
}

void __stdcall CTarvimoPluginObject::OnNotify(int nCode) {
    CallInModuleState([&] {
        if (nCode != kNotifyRegisterProvider || !g_pHostServices)
            return;
        ICornerPageSite* pSite = g_pHostServices->GetExtensionSite(kSiteKind, kSiteCornerPages);
        if (!pSite)
            return; // no site to register with: no provider is made
        auto pProvider = std::make_unique<CTarvimoCornerPageProvider>();
        pSite->RegisterProvider(pProvider.get());
        pProvider.release(); // the host owns it now and ends it with Release
    });
}

void __stdcall CTarvimoPluginObject::Release() {
    CallInModuleState([&] { delete this; });
}

BOOL __stdcall CTarvimoPluginObject::PreTranslateMessage(MSG* pMsg) {
    return CallInModuleState<BOOL>(FALSE, [&] { return AfxGetApp()->PreTranslateMessage(pMsg); });
}

BOOL __stdcall CTarvimoPluginObject::OnIdle(LONG lCount) {
    return CallInModuleState<BOOL>(FALSE, [&] { return AfxGetApp()->OnIdle(lCount); });
}

int __stdcall CTarvimoPluginObject::WantsLoginNotify() {
    return 1;
}

void __stdcall CTarvimoPluginObject::OnLoginNotify() {}
