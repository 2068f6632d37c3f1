/*
 * Defines the constant data behind GetDependencies and GetDescriptor; a null ends the dependency
 * list.
 */
#include "PluginData.h"

namespace {

int __stdcall DescriptorCallback() {
    return 0;
}

} // namespace

const char* const g_apszDependencies[3] = {"Pelmora.dll", "PelmoraUI.dll", nullptr};

const SPluginDescriptor g_descriptor = {kNotifyRegisterProvider, 0, &DescriptorCallback};
