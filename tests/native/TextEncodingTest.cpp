#include "page/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EncodingCase {
    const char* pszName;
    std::string bytes;
    EEncoding encoding;
    bool bByteOrderMark;
};

class TextEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(TextEncoding, IsTold) {
    const STextEncoding found = DetectEncoding(GetParam().bytes);
    EXPECT_EQ(found.encoding, GetParam().encoding);
    EXPECT_EQ(found.bByteOrderMark, GetParam().bByteOrderMark);
}

const std::string kUtf8Line = "\xE6\x8C\x87\xE6\xA0\x87>=1\r\n"; // 指标>=1 in UTF-8

INSTANTIATE_TEST_SUITE_P(
    Files, TextEncoding,
    testing::Values(
        EncodingCase{"empty", "", EEncoding::Gbk, false},
        EncodingCase{"ascii", "MA.MA1\r\nKDJ.K>=50\r\n", EEncoding::Gbk, false},
        EncodingCase{"gbk_chinese", "\xD6\xB8\xB1\xEA>=1\r\n", EEncoding::Gbk, false},
        // GBK that is also valid UTF-8, but only in two-byte sequences: 指 is D6 B8.
        EncodingCase{"gbk_valid_as_two_byte_utf8", "\xD6\xB8>=1\r\n", EEncoding::Gbk, false},
        // 联通: C1 is never a UTF-8 lead byte (it would be an overlong form).
        EncodingCase{"gbk_overlong_as_utf8", "\xC1\xAA\xCD\xA8\r\n", EEncoding::Gbk, false},
        EncodingCase{"overlong_form_beside_three_byte_utf8", "\xE4\xB8\x80\xC1\xAA", EEncoding::Gbk,
                     false},
        // 洹′　 in GBK is E4 A1 A1 E4 A1 A1, two three-byte UTF-8 characters; every pair is
        // a GB2312 character, so GBK is the likelier reading.
        EncodingCase{"gbk_valid_as_three_byte_utf8", "\xE4\xA1\xA1\xE4\xA1\xA1\r\n", EEncoding::Gbk,
                     false},
        EncodingCase{"utf8_chinese", kUtf8Line, EEncoding::Utf8, false},
        // E4 B8 80 E4 BA 8C is 一二 in UTF-8; read as GBK its 0x80 is no GB2312 byte.
        EncodingCase{"utf8_first_line_only_chinese", "\xE4\xB8\x80\xE4\xBA\x8C", EEncoding::Utf8,
                     false},
        EncodingCase{"utf8_with_bom", "\xEF\xBB\xBF" + kUtf8Line, EEncoding::Utf8, true},
        EncodingCase{"utf8_bom_only", "\xEF\xBB\xBF", EEncoding::Utf8, true},
        // Valid UTF-8 but for one byte: GBK as the page reads it.
        EncodingCase{"utf8_with_a_stray_byte", kUtf8Line + "\xFF", EEncoding::Gbk, false},
        EncodingCase{"utf8_surrogate_is_not_utf8", "\xED\xA0\x80\xED\xA0\x80", EEncoding::Gbk,
                     false},
        EncodingCase{"utf16le_with_bom",
                     std::string("\xFF\xFE"
                                 "M\0A\0\r\0\n\0",
                                 10),
                     EEncoding::Utf16LittleEndian, true},
        EncodingCase{"utf16be_with_bom", std::string("\xFE\xFF\0M\0A\0\r\0\n", 10),
                     EEncoding::Utf16BigEndian, true},
        EncodingCase{"utf16le_without_bom",
                     std::string("M\0A\0.\0M\0A\0"
                                 "1\0\r\0\n\0",
                                 16),
                     EEncoding::Utf16LittleEndian, false},
        EncodingCase{"utf16be_without_bom", std::string("\0M\0A\0\r\0\n", 8),
                     EEncoding::Utf16BigEndian, false},
        // 一分钟线本股票K in UTF-16LE: 一 is 00 4E, a NUL on the other side of its pair.
        EncodingCase{"utf16le_chinese_with_nul_bytes_of_its_own",
                     std::string("\x00\x4E\x06\x52\x9F\x94\xBF\x7E\x2C\x67\xA1\x80\x68\x79"
                                 "K\0\r\0\n\0",
                                 20),
                     EEncoding::Utf16LittleEndian, false},
        // One NUL inside a GBK line is a byte the page keeps, not UTF-16.
        EncodingCase{"gbk_with_a_nul", std::string("MA\0.MA1\r\n", 9), EEncoding::Gbk, false},
        EncodingCase{"gbk_with_two_nuls_odd_length", std::string("A\0B\0C\r\n", 7), EEncoding::Gbk,
                     false},
        EncodingCase{"gbk_with_a_nul_even_length", std::string("MA\0.MA11\r\n", 10), EEncoding::Gbk,
                     false}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
