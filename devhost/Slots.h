// Positions of the module's operations in its tables, as the host calls them: written once
// here, from the host's side, for every host-side program (the development host, the tests,
// the benchmarks); nothing of the module's own declarations is included.
#pragma once

// Positions in the module's tables.
namespace slot {
enum : int { kQueryInterface = 0 };
// IPlugin
enum : int { kGetDependencies = 1, kGetDescriptor = 2, kInitialize = 3, kOnNotify = 4 };
enum : int { kPluginRelease = 5 };
// IGoodsCornerPageProvider
enum : int { kGetName = 1, kCreatePage = 2, kProviderRelease = 3, kQueryPageOption = 4 };
enum : int { kGetClassId = 5, kIsPageAvailable = 6, kSupportsClass = 7 };
// IGenericProperty
enum : int { kGetProperty = 1 };
// IGoodsCornerPage
enum : int { kSetContext = 1, kSetRect = 2, kDraw = 3, kPageRelease = 4, kOnContextMenu = 5 };
enum : int { kUpdate = 6, kReset = 7 };
// IPluginRegularDLL
enum : int { kPreTranslateMessage = 1, kOnIdle = 2 };
// IPluginNeedLoginNotify
enum : int { kWantsLoginNotify = 1, kOnLoginNotify = 2 };
// IWindowlessControl
enum : int { kOnControlMessage = 1, kRefresh = 2, kOnControlQuery = 3 };
// ICommandItemProvider
enum : int { kPrepareCommandItems = 1, kUpdateCommandItem = 2, kExecuteCommandItem = 3 };
} // namespace slot
