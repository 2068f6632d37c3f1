/*
 * Tells the host what the provider offers and makes corner pages on demand. Calls that look up an
 * interface, create a page or delete the provider run inside CallInModuleState; the constant
 * answers go without it. CreatePage hands over a page together with its ownership, and the
 * provider keeps no record of it.
 */
#include "TarvimoCornerPageProvider.h"

#include "HostPointers.h"
#include "classlib/EntryPoint.h"
#include "page/TarvimoCornerPage.h"

#include <cstring>
#include <memory>

namespace {

const char kDisplayName[] = "\xD6\xB8\xB1\xEA"; // 指标, in code page 936

// {1A8BC88B-0878-4A6D-8FFC-0747A0259ED7}
const GUID kClassId = {
    0x1A8BC88B, 0x0878, 0x4A6D, {0x8F, 0xFC, 0x07, 0x47, 0xA0, 0x25, 0x9E, 0xD7}};

// {120F552E-59CE-4D86-8E8E-735547283783}: the host's class of pages this provider serves.
const GUID kAcceptedClass = {
    0x120F552E, 0x59CE, 0x4D86, {0x8E, 0x8E, 0x73, 0x55, 0x47, 0x28, 0x37, 0x83}};

constexpr int kPropertyOfId0 = 17;

} // namespace

void* CTarvimoCornerPageProvider::FindInterface(int nInterfaceId) {
    switch (nInterfaceId) {
    case kIdMainInterface:
    case kIdGoodsCornerPageProvider: {
        // The result leaves as void*, which loses its type, and the two bases lie at different
        // addresses in the object. Converting to the base first gives the host the right table for
        // the interface it asked for.
        IGoodsCornerPageProvider* p = this;
        return p;
    }
    case kIdGenericProperty: {
        IGenericProperty* p = this;
        return p;
    }
    default:
        return nullptr;
    }
}

void* __stdcall CTarvimoCornerPageProvider::QueryInterface(int nInterfaceId) {
    return CallInModuleState<void*>(nullptr, [&] { return FindInterface(nInterfaceId); });
}

const char* __stdcall CTarvimoCornerPageProvider::GetName(int) {
    return kDisplayName;
}

void* __stdcall CTarvimoCornerPageProvider::CreatePage(int nInterfaceId) {
    return CallInModuleState<void*>(nullptr, [&]() -> void* {
        // The function is passed, not its present answer, so that the host can be looked up after
        // a further Initialize has replaced it.
        auto pPage = std::make_unique<CTarvimoCornerPage>(&CurrentPluginHost);
        void* pInterface = pPage->QueryInterface(nInterfaceId);
        if (!pInterface) {
            // Released as the host would, so the page writes its file as every page does.
            pPage.release()->Release();
            return nullptr;
        }
        pPage.release(); // the host owns it now and ends it with Release
        return pInterface;
    });
}

void __stdcall CTarvimoCornerPageProvider::Release() {
    // No references are counted: the first Release ends the provider, which must therefore have
    // come from new, as in OnNotify.
    CallInModuleState([&] { delete this; });
}

int __stdcall CTarvimoCornerPageProvider::QueryPageOption(int, int) {
    return 0;
}

GUID* __stdcall CTarvimoCornerPageProvider::GetClassId(GUID* pClassId) {
    if (!pClassId)
        return nullptr; // no storage to write to
    std::memcpy(pClassId, &kClassId, sizeof kClassId);
    return pClassId;
}

int __stdcall CTarvimoCornerPageProvider::IsPageAvailable() {
    return 1;
}

int __stdcall CTarvimoCornerPageProvider::SupportsClass(int, const GUID* pClass) {
    if (!pClass)
        return 0;
    // A GUID has no padding, so comparing its 16 bytes compares the values.
    return std::memcmp(pClass, &kAcceptedClass, sizeof kAcceptedClass) == 0 ? 1 : 0;
}

int __stdcall CTarvimoCornerPageProvider::GetProperty(int nPropertyId) {
    return nPropertyId == 0 ? kPropertyOfId0 : 0;
}
