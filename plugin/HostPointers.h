// The host objects the module keeps for its whole life: set by Initialize, replaced by a
// further Initialize, never released.
#pragma once

#include "host/HostServices.h"

extern IPluginHost* g_pPluginHost;
extern IHostServices* g_pHostServices;

// The plug-in host as it stands now, for the pages.
IPluginHost* CurrentPluginHost();
