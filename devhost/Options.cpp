/*
 * Turns the command line of the demo and run commands into an SOptions, driven by one table that
 * also produces the usage text, so an option added there is both parsed and listed. ParseOptions
 * looks each name up, hands the value to that entry's reader, and the reader checks it and stores
 * it. Rules that involve several options are checked after the last argument, since options may
 * come in any order. Messages about wrong input go to stderr, while the requested help goes to
 * stdout.
 */
#include "Options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace devhost {

namespace {

// One row of the option table. The fields with defaults stand last, so that an ordinary option can
// leave them out.
struct SOption {
    const char* pszName;
    const char* pszValue; // as the usage names it
    const char* pszHelp;
    // When set, the run command neither lists the option nor accepts it: it is reported there as
    // unknown.
    bool bDemoOnly;
    // False when the value is not one the option takes; a switch is given an empty one.
    std::function<bool(const std::string& value, SOptions& options)> read;
    bool bSwitch = false;      // takes no value
    // Starts with a space because the message puts it straight after pszValue, as in "--dpi takes
    // N from 48 to 960, not 20".
    const char* pszRange = ""; // the values it takes, for the message that refuses one
};

// Reads a whole decimal number within nMin to nMax and leaves nOut alone when it refuses. Both
// limits must fit an int, which makes the cast at the end lossless. An empty text would read as 0,
// so callers must refuse it themselves or have a minimum above 0.
bool ReadInt(const std::string& value, long nMin, long nMax, int& nOut) {
    char* pEnd = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    const long n = std::strtol(value.c_str(), &pEnd, 10);
    // Text left after the digits refuses the value: "25a" stops at the "a".
    if (errno != 0 || *pEnd != '\0' || n < nMin || n > nMax)
        return false;
    nOut = static_cast<int>(n);
    return true;
}

// Built once and kept until the process ends, which lets ParseOptions hold a pointer to an entry.
const std::vector<SOption>& OptionTable() {
    static const std::vector<SOption> table = {
        {"--bar", "N", "the cursor bar (default 250; the sample bars are 0 to 299)", false,
         [](const std::string& value, SOptions& options) {
             // Negative numbers and bars past the sample are accepted here; the caller prints a
             // note about them and goes on.
             return ReadInt(value, INT_MIN, INT_MAX, options.nCursorBar);
         }},
        {"--pin-bar", "N",
         "pin bar N to compare the cursor bar with, as the page's menu pins the cursor bar "
         "(default: none)",
         true,
         [](const std::string& value, SOptions& options) {
             return ReadInt(value, 0, INT_MAX, options.nPinnedBar);
         },
         false, " from 0 up"},
        {"--observers", "FILE",
         "the observer file the page starts from in a temporary home (default: the sample "
         "one, devhost\\sample\\observers.txt of the source tree devhost.exe was built in); "
         "with --home, only together with --replace-list",
         false,
         [](const std::string& value, SOptions& options) {
             options.strObservers = value;
             return true;
         }},
        {"--format", "FILE",
         "the format file (each line's value format, Settings\\observers-format.txt) the page "
         "starts from in a temporary home (default: the sample one, "
         "devhost\\sample\\observers-format.txt); with --home, only together with "
         "--replace-list",
         false,
         [](const std::string& value, SOptions& options) {
             options.strFormat = value;
             return true;
         }},
        {"--replace-list", "",
         "let --observers FILE and --format FILE replace the list and the format file of the "
         "--home folder; each old file is kept beside it, as observers.txt.before-devhost and "
         "observers-format.txt.before-devhost",
         false,
         [](const std::string&, SOptions& options) {
             options.bReplaceList = true;
             return true;
         },
         true},
        {"--out", "PNG", "where the picture goes (default build\\demo\\page.png)", true,
         [](const std::string& value, SOptions& options) {
             options.strOut = value;
             return true;
         }},
        {"--all-texts", "", "list every text the page drew (default: the first 500)", true,
         [](const std::string&, SOptions& options) {
             // The largest size_t, so the limit on listed texts is never reached.
             options.nMostTexts = static_cast<size_t>(-1);
             return true;
         },
         true},
        {"--home", "DIR",
         "the host's home directory, used as it stands and kept after the run; one without "
         "a Settings folder gives the page an empty list and gets nothing made in it, as "
         "with the application (default: a fresh temporary one, removed at the end)",
         false,
         [](const std::string& value, SOptions& options) {
             // The rest of the host appends names such as "Settings\\observers.txt" directly, so
             // the backslash is added when missing: "C:\\home" becomes "C:\\home\\". Calling
             // back() needs a non-empty value, which ParseOptions ensures before it calls a
             // reader.
             options.strHome = value.back() == '\\' ? value : value + '\\';
             return true;
         }},
        {"--module", "DLL", "the module to load (default: the Tarvimo.dll beside devhost.exe)",
         false,
         [](const std::string& value, SOptions& options) {
             options.strModule = value;
             return true;
         }},
        {"--colors", "dark|light", "the host's colour scheme (default dark)", false,
         [](const std::string& value, SOptions& options) {
             if (value != "dark" && value != "light")
                 return false;
             options.colors = value == "dark" ? kDarkColors : kLightColors;
             return true;
         }},
        {"--page", "WxH", "the size of the page's rectangle in pixels (default 440x270)", false,
         [](const std::string& value, SOptions& options) {
             // Splits at the first lower-case x: "440x270" gives 440 and 270, while "4x4x4" leaves
             // "4x4" as the height and is refused. A missing side, as in "x270", reads as 0 and
             // fails the minimum of 1.
             const size_t nX = value.find('x');
             int nWidth = 0;
             int nHeight = 0;
             if (nX == std::string::npos || !ReadInt(value.substr(0, nX), 1, 4096, nWidth) ||
                 !ReadInt(value.substr(nX + 1), 1, 4096, nHeight))
                 return false;
             // Stored once both sides have passed, so a refused value leaves the earlier size in
             // place.
             options.pageSize = {nWidth, nHeight};
             return true;
         },
         false, " (each side 1 to 4096)"},
        {"--dpi", "N",
         "the display's DPI, 48 to 960: the chart font, 14 pixels at 96, scales with it "
         "(default 96)",
         false,
         [](const std::string& value, SOptions& options) {
             return ReadInt(value, 48, 960, options.nDpi);
         },
         false, " from 48 to 960"},
    };
    return table;
}

const char* CommandName(ECommand command) {
    return command == ECommand::kDemo ? "demo" : "run";
}

} // namespace

void PrintUsage(ECommand command, std::FILE* pOut) {
    if (command == ECommand::kDemo)
        std::fprintf(pOut, "usage: devhost demo [options]\n"
                           "Paints the module's page into the sample chart, saves the picture "
                           "as a PNG and prints the texts the page drew, in order.\n");
    else
        std::fprintf(pOut, "usage: devhost run [options]\n"
                           "Shows the sample chart with the module's page in a window (needs "
                           "Wine's X11 driver: TARVIMO_WINE_GRAPHICS=x11 scripts/wine-run). Left, "
                           "Right, Home, End and the mouse move the cursor bar; a right click on "
                           "the page shows its menu. Closing the window saves the page's list.\n");
    std::fprintf(pOut, "options:\n");
    for (const SOption& option : OptionTable()) {
        // Must match the test in ParseOptions, or the usage would list options the command
        // refuses.
        if (option.bDemoOnly && command != ECommand::kDemo)
            continue;
        // A switch gets neither the space nor a value. Forms longer than the 18-column field, such
        // as "--colors dark|light" with 19 characters, push their help text to the right.
        const std::string strForm =
            std::string(option.pszName) + (option.bSwitch ? "" : " ") + option.pszValue;
        std::fprintf(pOut, "  %-18s %s\n", strForm.c_str(), option.pszHelp);
    }
    // Added by hand because ParseOptions handles --help itself and the table has no entry for it.
    std::fprintf(pOut, "  %-18s %s\n", "--help", "this text");
}

// Reads arguments from nFirst on and writes into options as it goes, so a repeated option keeps
// its last value, and after an error options may be partly filled. With no arguments left, options
// stays as the caller made it.
EParsed ParseOptions(ECommand command, int argc, char** argv, int nFirst, SOptions& options) {
    const char* pszCommand = CommandName(command);
    for (int i = nFirst; i < argc; ++i) {
        const std::string strName = argv[i];
        // Ends the parse at once, leaving later arguments unread. Where an option expects a value,
        // though, "--help" is taken as that value and does not get here.
        if (strName == "--help") {
            PrintUsage(command, stdout);
            return EParsed::kHelp;
        }
        const SOption* pOption = nullptr;
        for (const SOption& option : OptionTable())
            if (strName == option.pszName && (!option.bDemoOnly || command == ECommand::kDemo))
                pOption = &option;
        if (!pOption) {
            std::fprintf(stderr, "devhost %s: unknown option %s (devhost %s --help lists them)\n",
                         pszCommand, strName.c_str(), pszCommand);
            return EParsed::kError;
        }
        if (pOption->bSwitch) {
            // The result can be ignored because the readers of both switches in the table return
            // true.
            pOption->read(std::string(), options);
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "devhost %s: %s needs a value (%s)\n", pszCommand, strName.c_str(),
                         pOption->pszValue);
            return EParsed::kError;
        }
        // Steps past the value, so that the loop goes on with the next option name.
        const std::string value = argv[++i];
        // Besides protecting the readers, this lets an empty string in options mean "not given",
        // which the checks after the loop rely on.
        if (value.empty()) {
            std::fprintf(stderr, "devhost %s: %s needs a value (%s), not an empty one\n",
                         pszCommand, strName.c_str(), pOption->pszValue);
            return EParsed::kError;
        }
        if (!pOption->read(value, options)) {
            std::fprintf(stderr, "devhost %s: %s takes %s%s, not %s\n", pszCommand, strName.c_str(),
                         pOption->pszValue, pOption->pszRange, value.c_str());
            return EParsed::kError;
        }
    }
    // Refused here, before a file is looked at, let alone kept or copied.
    if (options.bReplaceList && options.strObservers.empty() && options.strFormat.empty()) {
        std::fprintf(stderr,
                     "devhost %s: --replace-list needs --observers FILE or --format FILE, the "
                     "file to put in place of the home's; nothing was touched\n",
                     pszCommand);
        return EParsed::kError;
    }
    // Reached with at least one replacement file named, so the missing home is what remains to be
    // refused.
    if (options.bReplaceList && options.strHome.empty()) {
        std::fprintf(stderr,
                     "devhost %s: --replace-list replaces the files of a --home DIR, and none is "
                     "given (without --home every run has a fresh temporary home)\n",
                     pszCommand);
        return EParsed::kError;
    }
    return EParsed::kOptions;
}

} // namespace devhost
