// Any bytes as an observer file, read and written through the real file functions: the
// list read is the bytes' lines and what is saved is exactly their bytes, both as the
// rule written out in the tests gives them, and nothing of the module's own is left
// beside the file but the bytes a whole copy was taken over. The first byte chooses what a
// cut-short save left beside it: a part-written file, a whole copy.
#include "page/ObserverFile.h"
#include "tests/support/ObserverTextRule.h"
#include "tests/support/WholeCopyName.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Flatten(const CStringList& list) {
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString& str = list.GetNext(pos);
        out += std::to_string(str.GetLength()) + ':';
        out.append(str.GetString(), static_cast<size_t>(str.GetLength()));
    }
    return out;
}

void Check(bool bHolds) {
    if (!bHolds)
        std::abort();
}

// One folder for the whole run, in memory where the system has such a file system, as
// every save flushes its files to the disk; removed when the run ends.
class CFolder {
public:
    CFolder() {
        char szTemplate[] = "/dev/shm/tarvimo-fuzz-XXXXXX";
        char szFallback[] = "/tmp/tarvimo-fuzz-XXXXXX";
        const char* pszFolder = mkdtemp(szTemplate);
        if (!pszFolder)
            pszFolder = mkdtemp(szFallback);
        Check(pszFolder != nullptr);
        m_strPath = pszFolder;
    }
    ~CFolder() {
        std::remove((m_strPath + "/observers.txt").c_str());
        rmdir(m_strPath.c_str());
    }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

const std::string& Folder() {
    static const CFolder s_folder;
    return s_folder.Path();
}

int EntriesInFolder() {
    int nEntries = 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> pDir(opendir(Folder().c_str()), &closedir);
    while (const dirent* pEntry = pDir ? readdir(pDir.get()) : nullptr)
        nEntries += pEntry->d_name[0] != '.';
    return nEntries;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines the bytes must give, worked out by the rule step by step, in Flatten's form.
std::string ExpectedLines(const std::string& bytes) {
    std::string out;
    for (const std::string& line : observer_rule::Lines(bytes))
        out += std::to_string(line.size()) + ':' + line;
    return out;
}

// The bytes those lines must be written as.
std::string ExpectedBytes(const std::string& bytes) {
    return observer_rule::Bytes(observer_rule::Lines(bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::string bytes(reinterpret_cast<const char*>(pData), nSize);

    // The split and the join give exactly what the rule gives.
    CStringList split;
    SplitObserverText(bytes.data(), bytes.size(), split);
    Check(Flatten(split) == ExpectedLines(bytes));
    Check(JoinObserverLines(split) == ExpectedBytes(bytes));

    // The same through the files.
    const unsigned nLeft = nSize > 0 ? pData[0] : 0;
    const std::string path = Folder() + "/observers.txt";
    const std::string part = path + whole_copy::PartTail(2);
    std::remove(part.c_str());
    Write(path, bytes);
    if (nLeft & 1)
        Write(part, bytes.substr(nSize / 2));
    // A copy whose in-place write began after the file was last written, as one whose
    // write never reached the file.
    const std::string source = nLeft & 2 ? bytes.substr(nSize / 3) : bytes;
    std::string copy;
    if (nLeft & 2) {
        struct stat info = {};
        Check(stat(path.c_str(), &info) == 0);
        copy = path + whole_copy::Tail(~0ull >> 4, source,
                                       whole_copy::Hex(info.st_dev, 16) +
                                           whole_copy::Hex(info.st_ino, 16));
        Write(copy, source);
    }

    CStringList list;
    const ObserverLoad loaded = LoadObserverFile(path.c_str(), list);
    Check(loaded == (nLeft & 2 && source != bytes ? ObserverLoad::Recovered : ObserverLoad::Read));
    Check(Flatten(list) == ExpectedLines(source));
    Check(!(nLeft & 1) || access(part.c_str(), F_OK) != 0);

    Check(copy.empty() || source == bytes || access(copy.c_str(), F_OK) == 0);
    Check(SaveObserverFile(path.c_str(), list));
    Check(Read(path) == ExpectedBytes(source));
    // A copy taken over other bytes keeps them beside the file.
    const std::string kept = path + kReplacedFileTail;
    const bool bKept = loaded == ObserverLoad::Recovered && !bytes.empty();
    Check(bKept ? Read(kept) == bytes : access(kept.c_str(), F_OK) != 0);
    std::remove(kept.c_str());
    Check(EntriesInFolder() == 1);
    CStringList reread;
    Check(LoadObserverFile(path.c_str(), reread) == ObserverLoad::Read);
    Check(Flatten(reread) == ExpectedLines(source));
    return 0;
}
