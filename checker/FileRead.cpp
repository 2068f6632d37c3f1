#include "FileRead.h"

#include "classlib/Platform.h"

namespace checker {

EFileRead ReadFileBytes(const char* pszPath, std::string& bytes) {
    switch (platform::ReadWholeFile(pszPath, bytes)) {
    case platform::ReadResult::Read:
        return EFileRead::Read;
    case platform::ReadResult::Missing:
        return EFileRead::Missing;
    case platform::ReadResult::Folder:
        return EFileRead::Folder;
    case platform::ReadResult::Failed:
        break;
    }
    return EFileRead::Unreadable;
}

} // namespace checker
