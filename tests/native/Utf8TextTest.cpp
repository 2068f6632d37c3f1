// Code page 936 text shown as UTF-8, every byte of it told apart.
#include "CheckerTest.h"
#include "checker/Utf8Text.h"

namespace checker_test {
namespace {

// pszName becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Utf8Case {
    const char* pszName;
    std::string bytes;
    std::string utf8;
};

class Utf8Display : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Display, ShowsEveryByte) {
    EXPECT_EQ(checker::Cp936ToUtf8(GetParam().bytes), GetParam().utf8);
}

// In no_character the literal is split so that B is not read as another digit of the escape. The
// last text states its length, 7, to keep its NUL. A lead byte without a trail byte is escaped
// alone, and the space after it stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Display,
    testing::Values(Utf8Case{"ascii", "MA.MA1>=10.5", "MA.MA1>=10.5"},
                    Utf8Case{"double_byte", kRange + kIn, u8"一分钟线本股票在"},
                    Utf8Case{"no_character",
                             "A\xFF"
                             "B",
                             "A\\xFFB"},
                    Utf8Case{"lead_byte_at_end", "A\xD6", "A\\xD6"},
                    Utf8Case{"lead_byte_before_ascii", "\xD6 x", "\\xD6 x"},
                    Utf8Case{"control_bytes_and_backslash", std::string("a\tb\\c\r\0", 7),
                             "a\\x09b\\\\c\\x0D\\x00"}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
} // namespace checker_test
