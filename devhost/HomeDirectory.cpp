/*
 * Prepares the home folder a run works in, reads its observer list, and reports afterwards whether
 * the list changed. A home without a name is a fresh temporary folder, filled from the samples or
 * the files given and removed by the destructor; a named home is changed only by files the options
 * give. Prepare makes its checks before it touches anything, then keeps old files, then copies.
 * ReportList compares the list on disk with the bytes its caller read earlier. Paths are made by
 * appending to the directory, so it must end in a separator.
 */
#include "HomeDirectory.h"

#include "ProgramFolder.h"
#include "classlib/Win32Handles.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace devhost {

namespace {

// Process 1234 tries "tarvimo-devhost-1234-0" first, then "-1" and so on. The name comes back with
// the trailing backslash that the rest of the code relies on.
std::string FreshTemporaryFolder() {
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(sizeof szTemp, szTemp);
    // The process id keeps two runs apart; the counter, two attempts of one run.
    for (unsigned nTry = 0;; ++nTry) {
        const std::string strFolder = std::string(szTemp) + "tarvimo-devhost-" +
                                      std::to_string(::GetCurrentProcessId()) + "-" +
                                      std::to_string(nTry);
        // Creating the folder is itself the test for a free name, so no other program can take the
        // name between a check and its use.
        if (::CreateDirectoryA(strFolder.c_str(), nullptr))
            return strFolder + "\\";
        // Only a name already taken is worth another try; any other error could recur for every
        // number and keep the loop going.
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return strFolder + "\\"; // Prepare then says what failed
    }
}

// False for a folder as well as for a missing path, so a false here does not mean that the path is
// free.
bool IsFile(const std::string& strPath) {
    const DWORD dwAttributes = ::GetFileAttributesA(strPath.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& strPath) {
    const DWORD dwAttributes = ::GetFileAttributesA(strPath.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether a program could open the file to write it now; nothing is written.
bool IsWritable(const std::string& strPath) {
    const DWORD dwAttributes = ::GetFileAttributesA(strPath.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return false;
    // OPEN_EXISTING neither creates nor truncates the file. Sharing everything keeps this handle
    // from being the cause of a refusal when others already have the file open.
    const CKernelHandle file(::CreateFileA(strPath.c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
    return file.IsValid();
}

// Whether the two paths name one file, however each is spelt: the same volume and file index.
bool IsSameFile(const std::string& strPath, const std::string& strOther) {
    BY_HANDLE_FILE_INFORMATION info[2] = {};
    const std::string* paths[2] = {&strPath, &strOther};
    for (int i = 0; i < 2; ++i) {
        // Access 0 asks for the file's information only, so the open works even while another
        // program denies reading or writing.
        const CKernelHandle file(::CreateFileA(
            paths[i]->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, 0, nullptr));
        if (!file.IsValid() || !::GetFileInformationByHandle(file.Get(), &info[i]))
            return false;
    }
    // A file index is unique only within its volume, so the serial number has to match too.
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

std::string CurrentFolder() {
    char szFolder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(sizeof szFolder, szFolder);
    return szFolder;
}

// strPath, or with "-2", "-3", ... after it, whichever names nothing yet.
std::string FreeName(const std::string& strPath) {
    std::string strName = strPath;
    // For "list.txt.before-devhost" the next candidates are "list.txt.before-devhost-2" and "-3",
    // so copies kept by earlier runs stay.
    for (int n = 2; ::GetFileAttributesA(strName.c_str()) != INVALID_FILE_ATTRIBUTES; ++n)
        strName = strPath + "-" + std::to_string(n);
    return strName;
}

bool CopyInto(const std::string& strSource, const std::string& strFile) {
    // FALSE lets the copy overwrite the target; in a named home, KeepOld has to run before this.
    if (::CopyFileA(strSource.c_str(), strFile.c_str(), FALSE))
        return true;
    std::fprintf(stderr, "devhost: cannot copy %s to %s\n", strSource.c_str(), strFile.c_str());
    return false;
}

// A file of the home's Settings folder that an option may put in place: the observer list
// or the format file.
struct SSettingsFile {
    const char* pszOption;
    const char* pszKind;  // what the file is, in a message
    const char* pszAKind; // the same with its article
    const char* pszRole;  // what it is to the home
    // Where the file belongs inside the home, whether or not it is there yet.
    std::string strTarget;
    std::string strGiven; // the option's FILE; empty when not given
    // Used only for a temporary home, and only when the option gives no FILE.
    std::string strSample;
};

// A FILE given names a file, not a folder or nothing.
bool IsGivenFileThere(const SSettingsFile& file) {
    if (file.strGiven.empty())
        return true;
    // Tested before IsFile, which is false for a folder too and would lead to the "no such file"
    // message.
    if (IsFolder(file.strGiven)) {
        std::fprintf(stderr, "devhost: %s is a folder, not %s\n", file.strGiven.c_str(),
                     file.pszAKind);
        return false;
    }
    if (!IsFile(file.strGiven)) {
        std::fprintf(stderr,
                     "devhost: no such file: %s (paths are as Windows programs see them; "
                     "relative paths start at %s)\n",
                     file.strGiven.c_str(), CurrentFolder().c_str());
        return false;
    }
    return true;
}

// Whether a FILE given may go into a named home: only with --replace-list, and not when it
// is the home's own file, which would be replaced by itself.
// bAlone: no other FILE is given, which --replace-list would then be left for.
bool MayReplace(const SSettingsFile& file, const std::string& strHome, bool bReplaceList,
                bool bAlone) {
    if (file.strGiven.empty())
        return true;
    const bool bHasFile = IsFile(file.strTarget);
    // Without the flag the answer is no in either case; whether the home has such a file only
    // decides which message explains it.
    if (!bReplaceList) {
        if (bHasFile)
            std::fprintf(stderr,
                         "devhost: --home %s holds its own %s, which %s would replace: add "
                         "--replace-list to replace it (the old file is kept beside it)\n",
                         strHome.c_str(), file.pszRole, file.pszOption);
        else
            std::fprintf(stderr,
                         "devhost: --home %s has no %s yet: add --replace-list to make %s FILE "
                         "its %s\n",
                         strHome.c_str(), file.pszRole, file.pszOption, file.pszRole);
        return false;
    }
    // Compared as files and not as text, so a relative path or another letter case is still
    // recognised as the home's own file.
    if (bHasFile && IsSameFile(file.strGiven, file.strTarget)) {
        std::fprintf(stderr,
                     "devhost: %s %s is the %s of --home %s itself: nothing to replace; nothing "
                     "was touched (leave out %s%s to start from it)\n",
                     file.pszOption, file.strGiven.c_str(), file.pszRole, strHome.c_str(),
                     file.pszOption, bAlone ? " and --replace-list" : "");
        return false;
    }
    return true;
}

// Keeps the home's file that FILE is to replace beside it, under a name nothing has yet.
bool KeepOld(const SSettingsFile& file) {
    if (!IsFile(file.strTarget))
        return true;
    // TRUE makes the copy fail rather than overwrite, should another program take the name after
    // FreeName looked.
    const std::string strKept = FreeName(file.strTarget + ".before-devhost");
    if (!::CopyFileA(file.strTarget.c_str(), strKept.c_str(), TRUE)) {
        std::fprintf(stderr, "devhost: cannot keep the old %s as %s; nothing replaced\n",
                     file.pszRole, strKept.c_str());
        return false;
    }
    std::fprintf(stderr, "devhost: the old %s is kept as %s\n", file.pszRole, strKept.c_str());
    return true;
}

// Deletes the folder and all it holds. strFolder must end in a separator, since the search pattern
// and the entry names are appended to it directly.
void RemoveTree(const std::string& strFolder) {
    WIN32_FIND_DATAA data;
    const CFindHandle find(::FindFirstFileA((strFolder + "*").c_str(), &data));
    if (find.IsValid()) {
        do {
            const std::string strName = data.cFileName;
            // These two entries stand for the folder itself and its parent; following them would
            // recurse without end or climb out of the tree.
            if (strName == "." || strName == "..")
                continue;
            const std::string strPath = strFolder + strName;
            // A subfolder is emptied first, as RemoveDirectory takes only an empty one. DeleteFile
            // refuses a read-only file, so a file's attributes are reset before it.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(strPath + "\\");
            } else {
                ::SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(strPath.c_str());
            }
        } while (::FindNextFileA(find.Get(), &data));
    }
    ::RemoveDirectoryA(strFolder.c_str());
}

} // namespace

// Makes each missing level from the outermost in, as CreateDirectory does not make parents, and
// returns only those it made. "C:\out\pics" tries "C:", "C:\out" and "C:\out\pics". A level that
// exists already or cannot be made is passed over, so a caller learns of a failure when it writes
// there.
std::vector<std::string> MakeFolders(const std::string& strFolder) {
    std::vector<std::string> made;
    const auto make = [&](const std::string& strPath) {
        if (::CreateDirectoryA(strPath.c_str(), nullptr))
            made.push_back(strPath);
    };
    for (size_t nPos = strFolder.find_first_of("\\/"); nPos != std::string::npos;
         nPos = strFolder.find_first_of("\\/", nPos + 1))
        make(strFolder.substr(0, nPos));
    // The loop stops at the last separator, so the full path is still to be made.
    make(strFolder);
    return made;
}

// Whether the home is temporary depends on the name given, not on the folder, and decides whether
// the destructor removes it.
CRunHome::CRunHome(const std::string& strNamed)
    : m_strDirectory(strNamed.empty() ? FreshTemporaryFolder() : strNamed),
      m_bTemporary(strNamed.empty()) {}

// A named home is the user's and stays.
CRunHome::~CRunHome() {
    if (m_bTemporary)
        RemoveTree(m_strDirectory);
}

std::string CRunHome::WhyNoSettings() const {
    // The trailing separator is dropped, because a file's name followed by a backslash would not
    // be found as a file: "D:\home\" is looked up as "D:\home".
    const std::string strHome = m_strDirectory.substr(0, m_strDirectory.size() - 1);
    if (IsFile(strHome))
        return m_strDirectory + " is a file, not a folder";
    if (!IsFolder(strHome))
        return m_strDirectory + " does not exist";
    return m_strDirectory + " has no Settings folder";
}

// False means that the run must not start, and the reason has been printed. True does not promise
// a list: a named home without a Settings folder also passes when no FILE is given.
bool CRunHome::Prepare(const std::string& strObservers, const std::string& strFormat,
                       bool bReplaceList) const {
    const std::string strSettings = m_strDirectory + "Settings";
    // The steps below go over this table, but the early return and the last argument to MayReplace
    // name the two options directly, so a third row needs changes there too.
    const std::vector<SSettingsFile> files = {
        {"--observers", "observer file", "an observer file", "list", ObserverFile(), strObservers,
         SampleObservers()},
        {"--format", "format file", "a format file", "format file",
         strSettings + "\\observers-format.txt", strFormat, SampleFormat()},
    };
    // Both files are checked before either is copied, whatever kind of home it is.
    for (const SSettingsFile& file : files)
        if (!IsGivenFileThere(file))
            return false;
    if (m_bTemporary) {
        // A sample has to exist only where no FILE takes its place.
        for (const SSettingsFile& file : files)
            if (file.strGiven.empty() && !IsFile(file.strSample)) {
                std::fprintf(stderr,
                             "devhost: the sample %s %s is missing (the defaults are found from "
                             "devhost.exe's folder, %s); give %s FILE\n",
                             file.pszKind, file.strSample.c_str(), ProgramFolder().c_str(),
                             file.pszOption);
                return false;
            }
        MakeFolders(strSettings);
        // A folder that could not be made shows up here, as a copy that fails with a message.
        for (const SSettingsFile& file : files)
            if (!CopyInto(file.strGiven.empty() ? file.strSample : file.strGiven, file.strTarget))
                return false;
        return true;
    }
    if (!IsFolder(strSettings)) {
        for (const SSettingsFile& file : files)
            if (!file.strGiven.empty()) {
                // Cutting off the Settings path and its backslash leaves the bare name, such as
                // "observers-format.txt".
                std::fprintf(stderr,
                             "devhost: cannot put %s in as the home's %s (Settings\\%s): %s; "
                             "nothing was touched\n",
                             file.strGiven.c_str(), file.pszRole,
                             file.strTarget.substr(strSettings.size() + 1).c_str(),
                             WhyNoSettings().c_str());
                return false;
            }
        std::fprintf(stderr,
                     "devhost: %s: the page starts with an empty list and saves nothing, as the "
                     "application does; nothing is made there\n",
                     WhyNoSettings().c_str());
        return true;
    }
    // With no FILE given a named home is used as it stands, even with --replace-list.
    if (strObservers.empty() && strFormat.empty())
        return true;
    // At least one FILE is given by now, so one empty option means that the other is the only one.
    for (const SSettingsFile& file : files)
        if (!MayReplace(file, m_strDirectory, bReplaceList,
                        strObservers.empty() || strFormat.empty()))
            return false;
    // Both old files are kept before either is replaced, so a copy that cannot be kept stops the
    // run with the home's own files unchanged.
    for (const SSettingsFile& file : files)
        if (!file.strGiven.empty() && !KeepOld(file))
            return false;
    for (const SSettingsFile& file : files)
        if (!file.strGiven.empty() && !CopyInto(file.strGiven, file.strTarget))
            return false;
    return true;
}

// False means that the file could not be opened, and bytes is then empty. An empty file gives true
// with empty bytes, so callers need the result to tell the two apart.
bool CRunHome::ReadList(std::string& bytes) const {
    bytes.clear();
    // Full sharing lets the list be read while another program has it open for writing, if that
    // program shares reading.
    const CKernelHandle file(::CreateFileA(ObserverFile().c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    char buffer[64 * 1024];
    DWORD nRead = 0;
    // A read of 0 bytes marks the end: a list of 100 KiB comes as 65536 bytes, then 36864, then 0.
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &nRead, nullptr) && nRead > 0)
        bytes.append(buffer, nRead);
    return true;
}

// bHadList and before are the result and bytes of a ReadList made before the page could save. The
// order of the branches matters: a temporary home is settled first, then a changed or new list,
// then a missing one, so IsWritable is asked only about a list that is there and unchanged. A list
// that was not there before counts as saved even when it is empty.
void CRunHome::ReportList(bool bHadList, const std::string& before) const {
    const std::string strFile = ObserverFile();
    std::string after;
    const bool bHasList = ReadList(after);
    if (m_bTemporary && bHasList && bHadList && after == before)
        std::printf("the page had no change to save; its temporary home is removed now\n");
    else if (m_bTemporary)
        std::printf("the page saved its list in a temporary home, removed now "
                    "(--home DIR keeps it)\n");
    else if (bHasList && (!bHadList || after != before))
        std::printf("observer list saved to %s\n", strFile.c_str());
    else if (!bHasList)
        std::printf("no observer list was saved: %s\n", WhyNoSettings().c_str());
    else if (!IsWritable(strFile))
        std::printf("%s is as it was: the module cannot write it (read-only, or held by another "
                    "program), so a list changed in the editor was not saved and the list on "
                    "disk is the old one. To save an edit, clear the file's read-only flag "
                    "(attrib -r %s, or untick Read-only in its Properties) or close the program "
                    "that holds it, then edit the list again\n",
                    strFile.c_str(), strFile.c_str());
    else
        std::printf("%s is as it was: the page had no change to save\n", strFile.c_str());
}

} // namespace devhost
