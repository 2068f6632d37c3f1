#include "Options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace devhost {

bool ParseOptions(int argc, char** argv, int nFirst, SOptions& options) {
    for (int i = nFirst; i < argc; ++i) {
        const char* pszOption = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "devhost: %s needs a value\n", pszOption);
            return false;
        }
        const char* pszValue = argv[++i];
        if (std::strcmp(pszOption, "--module") == 0) {
            options.strModule = pszValue;
        } else if (std::strcmp(pszOption, "--home") == 0) {
            options.strHome = pszValue;
            if (options.strHome.empty() || options.strHome.back() != '\\')
                options.strHome += '\\';
        } else if (std::strcmp(pszOption, "--observers") == 0) {
            options.strObservers = pszValue;
        } else if (std::strcmp(pszOption, "--out") == 0) {
            options.strOut = pszValue;
        } else if (std::strcmp(pszOption, "--bar") == 0) {
            char* pEnd = nullptr;
            options.nCursorBar = static_cast<int>(std::strtol(pszValue, &pEnd, 10));
            if (*pEnd != '\0') {
                std::fprintf(stderr, "devhost: --bar takes a bar number, not %s\n", pszValue);
                return false;
            }
        } else {
            std::fprintf(stderr, "devhost: unknown option %s\n", pszOption);
            return false;
        }
    }
    return true;
}

} // namespace devhost
