// The plug-in object the host gets from the export. It holds nothing: what the plug-in
// keeps is module-wide.
#pragma once

#include "host/PluginInterfaces.h"

class CTarvimoPluginObject : public IPlugin,
                             public IPluginRegularDLL,
                             public IPluginNeedLoginNotify {
public:
    CTarvimoPluginObject() = default;
    virtual ~CTarvimoPluginObject() = default;

    // IPlugin
    void* __stdcall QueryInterface(int nInterfaceId) override;
    const char* const* __stdcall GetDependencies() override;
    const SPluginDescriptor* __stdcall GetDescriptor() override;
    int __stdcall Initialize(IPluginHost* pHost) override;
    void __stdcall OnNotify(int nCode) override;
    void __stdcall Release() override;

    // IPluginRegularDLL
    BOOL __stdcall PreTranslateMessage(MSG* pMsg) override;
    BOOL __stdcall OnIdle(LONG lCount) override;

    // IPluginNeedLoginNotify
    int __stdcall WantsLoginNotify() override;
    void __stdcall OnLoginNotify() override;

private:
    void* FindInterface(int nInterfaceId);
};
