/*
 * Holds the module-wide host pointers, both null until Initialize stores them.
 */
#include "HostPointers.h"

IPluginHost* g_pPluginHost = nullptr;
IHostServices* g_pHostServices = nullptr;

IPluginHost* CurrentPluginHost() {
    return g_pPluginHost;
}
