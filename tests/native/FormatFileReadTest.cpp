// A format file past its bound is not read at all, whatever its size: the page looks at the
// size and stops, where reading it through would cost a call for every piece.
#include "SimulatedFileSystem.h"
#include "classlib/Platform.h"
#include "page/FormatRuleFile.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatFileRead, AFileOverTheBoundIsNotReadThrough) {
    const std::string strPath = "/home/Settings/observers-format.txt";
    for (const std::uint64_t nSize :
         {kMaxFormatFileSize, kMaxFormatFileSize + 1, 16 * kMaxFormatFileSize}) {
        simulated::SDisk disk;
        disk.folders = {"/home", "/home/Settings"};
        disk.files[strPath].bytes = std::string(static_cast<size_t>(nSize), '\n');
        const simulated::CFileSystem fileSystem(disk);
        SFormatRules rules;
        const EFormatFile eRead = LoadFormatRules(strPath.c_str(), rules);
        const long nPieces = static_cast<long>(nSize / platform::kFilePieceSize);
        if (nSize <= kMaxFormatFileSize) {
            EXPECT_EQ(eRead, EFormatFile::kRead);
            EXPECT_GT(fileSystem.Calls(), nPieces);
        } else {
            EXPECT_EQ(eRead, EFormatFile::kTooLarge);
            EXPECT_LT(fileSystem.Calls(), 8) << nSize;
        }
    }
}

} // namespace
