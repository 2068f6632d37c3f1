/*
 * Runs tarvimo-check.exe as a child process and hands back its exit status with the exact bytes it
 * wrote to standard output and standard error. Both streams go to new files in the caller's
 * folder, which is also the child's working directory, so relative file names in the arguments
 * resolve there. The files are read only after the child has ended.
 */
#include "CheckerProcess.h"

#include "LoadedModule.h"
#include "classlib/Win32Handles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

CKernelHandle OutputFile(const std::string& strPath) {
    // The TRUE makes the handle inheritable; without it the child could not write through it.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    // Sharing lets ReadAll open the file while a child's handle lingers. CREATE_NEW fails if the
    // name is already taken, so old output is never mixed in.
    return CKernelHandle(::CreateFileA(strPath.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       &inherit, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string ReadAll(const std::string& strPath) {
    // Binary mode keeps CR LF as two bytes; a file that cannot be opened reads as empty.
    std::ifstream file(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

SCheckerRun RunChecker(const std::string& strArguments, const std::string& strFolder) {
    // Names of their own for each run: a child's handles may close a moment after it ends.
    static int nRun = 0;
    const std::string strRun = std::to_string(++nRun);
    // Early returns leave this status, so a failed run cannot pass for exit status 0, 1 or 2.
    SCheckerRun run = {~0ul, "", ""};
    const std::string strOut = strFolder + "checker-stdout-" + strRun + ".txt";
    const std::string strErr = strFolder + "checker-stderr-" + strRun + ".txt";
    {
        const CKernelHandle out = OutputFile(strOut);
        const CKernelHandle err = OutputFile(strErr);
        if (!out.IsValid() || !err.IsValid()) {
            ADD_FAILURE() << "cannot make the output files in " << strFolder;
            return run;
        }
        const std::string strProgram = TestProgramFolder() + "tarvimo-check.exe";
        // Typed with its path, which the program's first argument then holds.
        std::string strCommandLine = "\"" + strProgram + "\" " + strArguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = out.Get();
        startup.hStdError = err.Get();
        PROCESS_INFORMATION process = {};
        // Handle inheritance must be on for the STARTF_USESTDHANDLES handles to work in the child.
        if (!::CreateProcessA(strProgram.c_str(), &strCommandLine[0], nullptr, nullptr, TRUE,
                              CREATE_NO_WINDOW, nullptr, strFolder.c_str(), &startup, &process)) {
            ADD_FAILURE() << "cannot start " << strProgram;
            return run;
        }
        const CKernelHandle child(process.hProcess);
        const CKernelHandle thread(process.hThread);
        if (::WaitForSingleObject(child.Get(), 30000) != WAIT_OBJECT_0) {
            ::TerminateProcess(child.Get(), 1);
            ::WaitForSingleObject(child.Get(), 30000);
            ADD_FAILURE() << "tarvimo-check.exe " << strArguments << " ran for half a minute";
            return run;
        }
        DWORD dwStatus = 0;
        ::GetExitCodeProcess(child.Get(), &dwStatus);
        run.nStatus = dwStatus;
    }
    run.out = ReadAll(strOut);
    run.err = ReadAll(strErr);
    return run;
}
