#include "WineGraphics.h"

#include <windows.h>

#include <string>

namespace devhost {

bool UsesNullGraphicsDriver() {
    char szValue[64] = {};
    DWORD cbValue = sizeof szValue - 1;
    if (::RegGetValueA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", "Graphics", RRF_RT_REG_SZ,
                       nullptr, szValue, &cbValue) != ERROR_SUCCESS)
        return false;
    // A list of drivers is tried in order: the first one is the one in use.
    const std::string strDrivers = szValue;
    return ::lstrcmpiA(strDrivers.substr(0, strDrivers.find(',')).c_str(), "null") == 0;
}

} // namespace devhost
