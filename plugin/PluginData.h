// Static data the plug-in hands the host; the host reads it and never frees it.
#pragma once

#include "host/PluginInterfaces.h"

extern const char* const g_apszDependencies[3];
extern const SPluginDescriptor g_descriptor;
