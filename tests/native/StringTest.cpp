/*
 * Checks CString's searching, trimming, slicing, checked access and joining on byte strings in a
 * double-byte code page, where the second byte of a character can equal an ASCII character. The
 * Find and Trim cases come from tables: the text of each row is turned into a CString with its
 * length given, and the row's name becomes part of the test's name. The remaining tests state
 * their expectations inline.
 */
#include "classlib/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Code page 936 bytes, written out so that the native build's literals cannot alter them.
const std::string kZhi = "\xD6\xB8";       // 指: its trail byte 0xB8 is no ASCII byte
// 0x40 is the code of '@', so a search that compared bytes alone would find an '@' at offset 1
// here.
const std::string kLeadAt = "\x81\x40";    // a character whose trail byte is '@'
const std::string kFullSpace = "\xA1\xA1"; // the full-width space

// Passing the length keeps a NUL inside the text from ending it, which the trim case "\0a\0"
// relies on.
CString Make(const std::string& s) {
    return CString(s.data(), static_cast<int>(s.size()));
}

struct FindCase {
    const char* pszName;
    std::string text;
    std::string sub;
    int nStart;
    // A byte offset, not a character count: in kLeadAt + "@" the real '@' is at 2, after one
    // two-byte character. -1 means not found.
    int nExpected;
};

class StringFind : public testing::TestWithParam<FindCase> {};

TEST_P(StringFind, FindsOnlyWhereACharacterBegins) {
    const FindCase& c = GetParam();
    EXPECT_EQ(Make(c.text).Find(c.sub.c_str(), c.nStart), c.nExpected);
}

// The straddling case searches D6 B8 D6 B8 for B8 D6: the bytes do occur at offset 1, but that is
// the middle of a character, so the answer is -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringFind,
    testing::Values(FindCase{"plain", "MA.MA1>=5", ">=", 0, 6},
                    FindCase{"first_of_two", "a==b==c", "==", 0, 1},
                    FindCase{"from_start_index", "a==b==c", "==", 2, 4},
                    FindCase{"absent", "MA.MA1", "<=", 0, -1},
                    FindCase{"trail_byte_is_not_a_match", kLeadAt + "@", "@", 0, 2},
                    FindCase{"trail_byte_only_match_missing", kLeadAt, "@", 0, -1},
                    FindCase{"double_byte_text", "A" + kZhi + kZhi, kZhi, 0, 1},
                    FindCase{"no_match_straddling_two_characters", kZhi + kZhi, "\xB8\xD6", 0, -1},
                    FindCase{"lead_byte_at_end_is_one_character", "ab\x81", "\x81", 0, 2},
                    FindCase{"sub_longer_than_rest", "ab=", "==", 0, -1},
                    FindCase{"start_inside_character_skips_it", kZhi + "==", "==", 1, 2},
                    FindCase{"start_past_end", "abc", "c", 5, -1},
                    FindCase{"negative_start_is_zero", "abc", "a", -3, 0},
                    FindCase{"empty_sub", "abc", "", 0, -1}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(StringFind, ReadsNothingPastTheEndOfALeadByteAtTheEnd) {
    // A heap block of exactly these bytes: AddressSanitizer reports any read beyond it.
    const CString str = Make("x\x81");
    // The literal is in two parts because a hex escape takes in every hex digit that follows it,
    // and "\x81A" would be a single escape.
    EXPECT_EQ(str.Find("\x81"
                       "A"),
              -1);
    EXPECT_EQ(str.Find("x"), 0);
}

struct TrimCase {
    const char* pszName;
    std::string text;
    std::string expected;
};

class StringTrim : public testing::TestWithParam<TrimCase> {};

TEST_P(StringTrim, RemovesOnlyAsciiWhiteSpaceAtBothEnds) {
    CString str = Make(GetParam().text);
    str.Trim();
    // The length is given so that NULs count in the comparison; without it "\0a\0" would read as
    // empty.
    EXPECT_EQ(std::string(str, str.GetLength()), GetParam().expected);
}

// Bytes 8 and 14 lie just outside the trimmed range 9 to 13, and 0x85 and 0xA0 are white space in
// Latin-1 but not here.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringTrim,
    testing::Values(TrimCase{"each_white_byte", "\t\n\v\f\r KDJ.K \t\n\v\f\r", "KDJ.K"},
                    TrimCase{"inner_kept", "  a b  ", "a b"}, TrimCase{"only_white", " \t\r\n", ""},
                    TrimCase{"full_width_space_kept", kFullSpace + "RSI" + kFullSpace,
                             kFullSpace + "RSI" + kFullSpace},
                    TrimCase{"high_bytes_kept", "\x85\xA0x\xFF", "\x85\xA0x\xFF"},
                    TrimCase{"nul_is_not_white", std::string("\0a\0", 3), std::string("\0a\0", 3)},
                    TrimCase{"byte_8_and_14_kept", "\x08x\x0E", "\x08x\x0E"},
                    TrimCase{"only_at_the_end", "MA.MA1 \t", "MA.MA1"},
                    TrimCase{"only_at_the_start", " \tMA.MA1", "MA.MA1"},
                    TrimCase{"long_text_only_at_the_end", std::string(40, 'x') + "\r\n",
                             std::string(40, 'x')}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(StringPieces, LeftAndMidClampToTheText) {
    const CString str("MA.MA1[2]");
    EXPECT_STREQ(str.Left(6), "MA.MA1");
    EXPECT_STREQ(str.Left(0), "");
    EXPECT_STREQ(str.Left(-1), "");
    EXPECT_STREQ(str.Left(99), "MA.MA1[2]");
    // Offset 7 is the '2' that follows "MA.MA1[".
    EXPECT_STREQ(str.Mid(7), "2]");
    EXPECT_STREQ(str.Mid(99), "");
    EXPECT_STREQ(str.Mid(-2), "MA.MA1[2]");
}

TEST(StringAccess, GetAtIsChecked) {
    const CString str("ab");
    EXPECT_EQ(str.GetAt(1), 'b');
    // The index equal to the length is refused too, so the terminator cannot be read this way.
    EXPECT_THROW(str.GetAt(2), CInvalidArgException);
    EXPECT_THROW(str.GetAt(-1), CInvalidArgException);
}

TEST(StringConcat, AppendsAndCompares) {
    CString str("C:\\Home\\");
    str += "Settings\\observers.txt";
    EXPECT_STREQ(str, "C:\\Home\\Settings\\observers.txt");
    EXPECT_TRUE(CString("a") == CString("a"));
    EXPECT_FALSE(CString("a") == CString("b"));
    EXPECT_TRUE(CString(nullptr).IsEmpty());
}

} // namespace
