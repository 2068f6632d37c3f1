// Bad observer files and careless host answers, through the real module: no crash, no
// hang, and what the page writes back reads back as the same list.
#include "PageSession.h"

#include <climits>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& piece, int nTimes) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(nTimes));
    for (int i = 0; i < nTimes; ++i)
        out += piece;
    return out;
}

// Bytes of a fixed pseudo-random sequence, the same on every run.
std::string RandomBytes(size_t nCount) {
    std::string bytes(nCount, '\0');
    unsigned nState = 2463534242u;
    for (char& ch : bytes) {
        nState ^= nState << 13;
        nState ^= nState >> 17;
        nState ^= nState << 5;
        ch = static_cast<char>(nState & 0xFF);
    }
    return bytes;
}

class CMemoryCanvas {
public:
    CMemoryCanvas()
        : m_hDC(::CreateCompatibleDC(nullptr)), m_hOld(::SelectObject(m_hDC, devhost::PageFont())) {
    }
    ~CMemoryCanvas() {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteDC(m_hDC);
    }
    HDC DC() const { return m_hDC; }

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

class BadInput : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_log.SetRecording(false); // large files make millions of calls
        m_services.lineIndex.bRecordCalls = false;
        m_services.lineIndex.lines = {{"A", 1}};
    }

    // Opens a page on these bytes, paints it twice around a Reset, releases it, and
    // checks that the page, never edited, left the file byte for byte.
    void RoundTrip(const std::string& bytes) {
        void* pPage = OpenPage(bytes);
        ASSERT_NE(pPage, nullptr);
        CallSlot<void>(pPage, slot::kDraw, m_canvas.DC());
        CallSlot<void>(pPage, slot::kReset);
        CallSlot<void>(pPage, slot::kDraw, m_canvas.DC());
        ReleasePage(pPage);
        EXPECT_EQ(m_home.Read(m_home.ObserverFile()) == bytes, true)
            << "the file was changed by a page that was never edited";
    }

    CMemoryCanvas m_canvas;
};

struct FileCase {
    const char* pszName;
    std::function<std::string()> bytes;
};

class BadObserverFile : public BadInput, public testing::WithParamInterface<FileCase> {};

TEST_P(BadObserverFile, IsReadPaintedAndWrittenBackWhole) {
    RoundTrip(GetParam().bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadObserverFile,
    testing::Values(
        FileCase{"empty", [] { return std::string(); }},
        FileCase{"ten_megabytes_of_100000_lines",
                 [] {
                     return Repeat("MA.MA1[1]>=10.5 and some more text here, up to 100 bytes of a "
                                   "line ..........\r\n",
                                   100000);
                 }},
        FileCase{"one_line_of_a_megabyte", [] { return std::string(1 << 20, 'A') + "\r\n"; }},
        FileCase{"nul_bytes",
                 [] {
                     return std::string("A\0B\r\n\0\0\r\nA>=\0"
                                        "1\r\n",
                                        14);
                 }},
        FileCase{"random_binary", [] { return RandomBytes(64 * 1024); }},
        FileCase{"lead_byte_ending_a_line_and_the_file",
                 [] { return std::string("A\x81\r\nB\xFE"); }},
        FileCase{"eof_mark_inside_and_at_the_end",
                 [] {
                     return std::string("A\x1A"
                                        "B\r\n\x1A\r\nC\x1A");
                 }},
        FileCase{"white_space_lines", [] { return std::string(" \r\n\t\t\r\n\v\f\r\n   "); }},
        FileCase{"carriage_returns_alone", [] { return std::string("A\rB\rC\r\r\rD"); }}),
    [](const auto& info) { return std::string(info.param.pszName); });

struct HostCase {
    const char* pszName;
    std::function<void(devhost::CPageServices&)> setUp;
};

class CarelessHost : public BadInput, public testing::WithParamInterface<HostCase> {};

TEST_P(CarelessHost, AnswersArePaintedAsTheyComeAndTheListIsKept) {
    GetParam().setUp(m_services);
    const std::string file = "A\r\nA[1]\r\nA[-2147483648]\r\nA[2147483647]\r\nA[99999999999]\r\nA>="
                             "1\r\nA<=-1\r\nA==0\r\n"
                             "一分钟线本股票A在-1至1之间\r\nUNKNOWN\r\n\r\n";
    RoundTrip(file);
    void* pPage = OpenPage(file);
    const std::vector<std::string> records = Paint(pPage);
    ReleasePage(pPage);
    EXPECT_GE(records.size(), Background().size() + 1);
}

const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, CarelessHost,
    testing::Values(
        HostCase{"nan_values",
                 [](auto& s) {
                     s.bars.value = [](int, int) {
                         return std::numeric_limits<float>::quiet_NaN();
                     };
                 }},
        HostCase{
            "infinite_values",
            [](auto& s) { s.bars.value = [](int nBar, int) { return nBar % 2 ? kInf : -kInf; }; }},
        HostCase{"largest_values",
                 [](auto& s) {
                     s.bars.value = [](int nBar, int) { return nBar % 2 ? 3.4e38f : -3.4e38f; };
                 }},
        HostCase{"negative_zero", [](auto& s) { s.bars.value = [](int, int) { return -0.0f; }; }},
        HostCase{"cursor_minus_one", [](auto& s) { s.cursor.nBar = -1; }},
        HostCase{"cursor_int_min", [](auto& s) { s.cursor.nBar = INT_MIN; }},
        HostCase{"cursor_int_max", [](auto& s) { s.cursor.nBar = INT_MAX; }},
        HostCase{"every_name_resolves", [](auto& s) { s.lineIndex.bResolveEverything = true; }},
        HostCase{"no_name_resolves", [](auto& s) { s.lineIndex.lines.clear(); }}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(BadInput, HomeDirectoryThatDoesNotExistGetsNoFile) {
    m_host.strHomeDirectory = m_home.Directory() + std::string(300, 'h') + "\\";
    void* pPage = CreatePage(2018);
    ASSERT_NE(pPage, nullptr);
    CallSlot<void>(pPage, slot::kSetContext, m_services.Context());
    CallSlot<void>(pPage, slot::kDraw, m_canvas.DC());
    ReleasePage(pPage);
    EXPECT_FALSE(m_home.Exists(m_home.ObserverFile()));
}

TEST_F(BadInput, ValuesArePrintedAsTheRuntimePrintsThem) {
    const std::vector<float> values = {
        std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, 3.4e38f, -3.4e38f, -0.0f};
    size_t nNext = 0;
    m_services.bars.value = [&](int, int) { return values[nNext++ % values.size()]; };
    void* pPage = OpenPage(Repeat("A\r\n", static_cast<int>(values.size())));
    const std::vector<std::string> records = Paint(pPage);
    ReleasePage(pPage);
    ASSERT_EQ(records.size(), Background().size() + 1 + 2 * values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        char szExpected[64];
        _snprintf(szExpected, sizeof szExpected, "%.3f", static_cast<double>(values[i]));
        const std::string& record = records[Background().size() + 2 + 2 * i];
        EXPECT_EQ(record.substr(record.rfind(' ') + 1), szExpected) << i;
    }
}

} // namespace
