// The module's one export: the host gets its plug-in object here.
#include "classlib/EntryPoint.h"
#include "TarvimoPluginObject.h"

#include <memory>

extern "C" void* __stdcall DllGetPluginObject2017(int nKind, int nInterfaceId) {
    return CallInModuleState<void*>(nullptr, [&]() -> void* {
        if (nKind != 1)
            return nullptr;
        auto pObject = std::make_unique<CTarvimoPluginObject>();
        void* pInterface = pObject->QueryInterface(nInterfaceId);
        if (pInterface)
            pObject.release(); // the host owns it now and ends it with Release
        return pInterface;
    });
}
