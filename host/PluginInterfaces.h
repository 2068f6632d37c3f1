// The interfaces through which the host drives a plug-in object.
#pragma once

#include "Generic.h"
#include "HostServices.h"

// Static record the host reads from GetDescriptor: exactly these three words.
struct SPluginDescriptor {
    int nNotifyCode;
    int nParam;
    int(__stdcall* pfnCallback)();
};

static_assert(sizeof(SPluginDescriptor) == 12);

// Interface ids of the plug-in object.
constexpr int kIdPlugin = 1;
constexpr int kIdPluginNeedLoginNotify = 85;
constexpr int kIdPluginRegularDLL = 91;

// The notification on which a plug-in registers its page providers.
constexpr int kNotifyRegisterProvider = 26000;

struct IPlugin : IGeneric {
    virtual const char* const* __stdcall GetDependencies() = 0;     // 1
    virtual const SPluginDescriptor* __stdcall GetDescriptor() = 0; // 2
    virtual int __stdcall Initialize(IPluginHost* pHost) = 0;       // 3
    virtual void __stdcall OnNotify(int nCode) = 0;                 // 4
    virtual void __stdcall Release() = 0;                           // 5
};

struct IPluginRegularDLL : IGeneric {
    virtual BOOL __stdcall PreTranslateMessage(MSG* pMsg) = 0; // 1
    virtual BOOL __stdcall OnIdle(LONG lCount) = 0;            // 2
};

struct IPluginNeedLoginNotify : IGeneric {
    virtual int __stdcall WantsLoginNotify() = 0; // 1
    virtual void __stdcall OnLoginNotify() = 0;   // 2
};
