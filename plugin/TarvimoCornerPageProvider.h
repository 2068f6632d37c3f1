// The factory through which the host creates the module's corner pages. It holds
// nothing: every answer but CreatePage is a constant.
#pragma once

#include "host/CornerPageInterfaces.h"

class CTarvimoCornerPageProvider : public IGoodsCornerPageProvider, public IGenericProperty {
public:
    CTarvimoCornerPageProvider() = default;
    virtual ~CTarvimoCornerPageProvider() = default;

    // IGoodsCornerPageProvider
    void* __stdcall QueryInterface(int nInterfaceId) override;
    const char* __stdcall GetName(int nUnused) override;
    void* __stdcall CreatePage(int nInterfaceId) override;
    void __stdcall Release() override;
    int __stdcall QueryPageOption(int nUnused1, int nUnused2) override;
    GUID* __stdcall GetClassId(GUID* pClassId) override;
    int __stdcall IsPageAvailable() override;
    int __stdcall SupportsClass(int nUnused, const GUID* pClass) override;

    // IGenericProperty
    int __stdcall GetProperty(int nPropertyId) override;

private:
    void* FindInterface(int nInterfaceId);
};
