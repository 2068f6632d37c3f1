#include "ObserverFile.h"

#include "classlib/Platform.h"

#include <memory>
#include <utility>

namespace {

constexpr char kOldEndOfFile = 0x1A;

struct CFileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using CFilePtr = std::unique_ptr<std::FILE, CFileCloser>;

bool ReadWholeFile(const char* pszPath, std::string& bytes) {
    CFilePtr pFile(platform::OpenShared(pszPath, "rb"));
    if (!pFile)
        return false;
    char buffer[64 * 1024];
    for (std::size_t nRead; (nRead = std::fread(buffer, 1, sizeof buffer, pFile.get())) > 0;)
        bytes.append(buffer, nRead);
    return true;
}

// True only when every byte reached the file and it was closed without error.
bool WriteWholeFile(const char* pszPath, const std::string& bytes) {
    std::FILE* pFile = platform::OpenShared(pszPath, "wb");
    if (!pFile)
        return false;
    const bool bWritten = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size() &&
                          std::fflush(pFile) == 0;
    return std::fclose(pFile) == 0 && bWritten;
}

} // namespace

void SplitObserverText(const char* pData, std::size_t nSize, CStringList& list) {
    if (nSize > 0 && pData[nSize - 1] == kOldEndOfFile)
        --nSize;
    const auto addLine = [&](std::size_t nStart, std::size_t nEnd) {
        CString strLine(pData + nStart, static_cast<int>(nEnd - nStart));
        strLine.Trim();
        list.AddTail(std::move(strLine));
    };
    std::size_t nStart = 0;
    for (std::size_t i = 0; i < nSize; ++i) {
        if (pData[i] == '\n') {
            addLine(nStart, i);
            nStart = i + 1;
        }
    }
    if (nStart < nSize)
        addLine(nStart, nSize);
}

std::string JoinObserverLines(const CStringList& list) {
    std::string bytes;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString& strLine = list.GetNext(pos);
        for (int i = 0; i < strLine.GetLength(); ++i) {
            const char ch = strLine.GetString()[i];
            if (ch == '\n')
                bytes += '\r';
            bytes += ch;
        }
        bytes += "\r\n";
    }
    return bytes;
}

void LoadObserverFile(const char* pszPath, CStringList& list) {
    std::string bytes;
    if (ReadWholeFile(pszPath, bytes))
        SplitObserverText(bytes.data(), bytes.size(), list);
}

bool SaveObserverFile(const char* pszPath, const CStringList& list) {
    const std::string bytes = JoinObserverLines(list);
    const std::string strNewFile = std::string(pszPath) + ".new";
    if (!WriteWholeFile(strNewFile.c_str(), bytes)) {
        platform::RemoveFile(strNewFile.c_str());
        return false;
    }
    switch (platform::ReplaceFileWith(strNewFile.c_str(), pszPath)) {
    case platform::ReplaceResult::Replaced:
        return true;
    case platform::ReplaceResult::HeldByOther:
        platform::RemoveFile(strNewFile.c_str());
        return WriteWholeFile(pszPath, bytes);
    case platform::ReplaceResult::Failed:
        break;
    }
    platform::RemoveFile(strNewFile.c_str());
    return false;
}
