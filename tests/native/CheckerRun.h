// The checker's command run in the test's own process on files in a temporary folder, with
// what it writes to its output and to stderr.
#pragma once

#include "checker/CheckCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace checker_test {

// A temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder() {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "observer-check-XXXXXX");
        // mkdtemp overwrites the six X's in place, so strTemplate must be writable and holds the
        // real folder name only after the call.
        if (!::mkdtemp(strTemplate.data()))
            throw std::runtime_error("cannot make a folder in the temporary directory");
        m_path = strTemplate;
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }

    std::string Write(const std::string& strName, const std::string& bytes) const {
        const std::string strPath = (m_path / strName).string();
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned; binary mode keeps line ends as given.
        std::ofstream(strPath, std::ios::binary) << bytes;
        return strPath;
    }
    std::string Path(const std::string& strName) const { return (m_path / strName).string(); }

private:
    std::filesystem::path m_path;
};

// Rewinds first, since writing leaves the position at the end. ch is an int so that a 0xFF byte is
// not taken for EOF.
inline std::string ReadAll(std::FILE* pFile) {
    std::rewind(pFile);
    std::string text;
    for (int ch; (ch = std::fgetc(pFile)) != EOF;)
        text += static_cast<char>(ch);
    return text;
}

struct RunResult {
    int nStatus;
    std::string out;
    std::string err;
};

inline RunResult RunCheck(const std::vector<std::string>& args,
                          const std::vector<std::string>& defaultNames) {
    // Holds pointers into args, without a program name or a closing null.
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::FILE* pOut = std::tmpfile();
    testing::internal::CaptureStderr();
    const int nStatus = checker::RunCheckCommand("observer_check", argv, defaultNames, pOut);
    // Braces evaluate left to right: the output is read before fclose deletes the temporary file,
    // then the stderr capture ends.
    RunResult result = {nStatus, ReadAll(pOut), testing::internal::GetCapturedStderr()};
    std::fclose(pOut);
    return result;
}

} // namespace checker_test
