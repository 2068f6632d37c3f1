/*
 * Checks how pasted text is cut into pieces, one table row per test. SplitPastedText hands each
 * piece to a callback, which appends it to a list, and returns whether there was one. Both results
 * are compared, so order and count matter as much as the text.
 */
#include "editor/PasteSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

struct PasteCase {
    const char* pszName;
    std::string text;
    Pieces pieces;
    bool bFound;
};

class PasteSplit : public testing::TestWithParam<PasteCase> {};

TEST_P(PasteSplit, GivesThePiecesInOrder) {
    Pieces pieces;
    const bool bFound = SplitPastedText(
        CString(GetParam().text.data(), static_cast<int>(GetParam().text.size())),
        [&](const CString& str) {
            // Copied by length, so that a zero byte would not cut the piece short.
            pieces.emplace_back(str.GetString(), static_cast<size_t>(str.GetLength()));
        });
    EXPECT_EQ(pieces, GetParam().pieces);
    EXPECT_EQ(bFound, GetParam().bFound);
}

// Pieces end at an ampersand or a carriage return, and blank ones are dropped. White space at the
// edges goes, so a line feed vanishes there but stays between letters. The bytes A1 A1 around x
// are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteSplit,
    testing::Values(PasteCase{"pieces_and_lines", "A>=1 & B<=2\r\nC", {"A>=1", "B<=2", "C"}, true},
                    PasteCase{"pieces_without_spaces", "A>=1&B<=2", {"A>=1", "B<=2"}, true},
                    PasteCase{"empty_piece_skipped", "X & & Y", {"X", "Y"}, true},
                    PasteCase{"empty_line_skipped", "M\r\n\r\nm", {"M", "m"}, true},
                    PasteCase{"lone_line_feed_does_not_split", "A\nB", {"A\nB"}, true},
                    PasteCase{"white_space_only", " \t\r\n \r\n", {}, false},
                    PasteCase{"ampersand_alone", "&", {}, false},
                    PasteCase{"ampersands_and_spaces", " & &\r\n&", {}, false},
                    PasteCase{"empty_text", "", {}, false},
                    PasteCase{"trailing_ampersand", "A&", {"A"}, true},
                    PasteCase{"leading_ampersand", "&A", {"A"}, true},
                    PasteCase{"line_feed_inside_piece_kept", "A\n&\nB", {"A", "B"}, true},
                    PasteCase{"double_byte_kept",
                              "\xD6\xB8\xB1\xEA & \xA1\xA1x\xA1\xA1",
                              {"\xD6\xB8\xB1\xEA", "\xA1\xA1x\xA1\xA1"},
                              true},
                    PasteCase{"cr_alone_splits", "A\rB", {"A", "B"}, true}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
