// Bad observer files and careless host answers, through the real module: no crash, no
// hang, the page holds exactly the file's lines, shows every one of them, and writes
// exactly their bytes when it saves them.
#include "PageSession.h"
#include "SameBytes.h"
#include "tests/support/ObserverTextRule.h"
#include "tests/support/WholeCopyName.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Records = std::vector<std::string>;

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

// "<prefix><number, six digits><padding>": lines that all differ, so that a line dropped,
// doubled or moved shows.
std::string Numbered(const char* pszPrefix, int n, size_t nLength) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%06d", n);
    std::string line = pszPrefix + std::string(sz);
    if (line.size() < nLength)
        line += std::string(nLength - line.size(), 'x');
    return line;
}

// 100,000 short lines, with line feeds alone and CR LF, white space at their ends, and a
// last line without a line end.
std::string HundredThousandLines() {
    std::string bytes;
    for (int i = 0; i < 100000; ++i) {
        bytes += (i % 3 == 0 ? " " : "") + Numbered("L", i, 7);
        if (i < 99999)
            bytes += i % 2 ? "\r\n" : "\t\n";
    }
    return bytes;
}

// 10 MB: 10,000 lines of 1,000 bytes.
std::string TenMegabytes() {
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += Numbered("MA.MA1[1]>=10.5 ", i, 1000) + "\r\n";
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

// The text a device context records for these bytes of code page 936: bytes that have no
// character there come back as the code page's own replacement.
std::string AsDrawn(const std::string& bytes) {
    if (bytes.empty())
        return bytes;
    const int nBytes = static_cast<int>(bytes.size());
    const int cch = ::MultiByteToWideChar(936, 0, bytes.data(), nBytes, nullptr, 0);
    std::wstring wide(static_cast<size_t>(cch), L'\0');
    ::MultiByteToWideChar(936, 0, bytes.data(), nBytes, &wide[0], cch);
    const int nBack = ::WideCharToMultiByte(936, 0, wide.data(), cch, nullptr, 0, nullptr, nullptr);
    std::string back(static_cast<size_t>(nBack), '\0');
    ::WideCharToMultiByte(936, 0, wide.data(), cch, &back[0], nBack, nullptr, nullptr);
    return back;
}

class BadInput : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_log.SetRecording(false); // large files make millions of calls
        m_services.lineIndex.bRecordCalls = false;
    }

    // The paint of a page whose names do not resolve holding exactly these lines.
    testing::AssertionResult ShowsExactly(void* pPage, const Lines& lines) {
        Lines drawn;
        for (const std::string& line : lines)
            drawn.push_back(AsDrawn(line));
        return SameRecords(Paint(pPage), UnresolvedPaint(drawn));
    }

    CMemoryCanvas m_canvas;
};

struct FileCase {
    const char* pszName;
    std::function<std::string()> bytes;
};

class BadObserverFile : public BadInput, public testing::WithParamInterface<FileCase> {};

// The page reads the file's lines, paints them around a Reset, and, never edited, leaves
// the file byte for byte.
TEST_P(BadObserverFile, PageHoldsTheLinesAndLeavesTheFileAsItWas) {
    const std::string bytes = GetParam().bytes();
    void* pPage = OpenPage(bytes);
    ASSERT_NE(pPage, nullptr);
    CallSlot<void>(pPage, slot::kDraw, m_canvas.DC());
    CallSlot<void>(pPage, slot::kReset);
    EXPECT_TRUE(ShowsExactly(pPage, observer_rule::Lines(bytes)));
    ReleasePage(pPage);
    EXPECT_TRUE(SameBytes(m_home.Read(m_home.ObserverFile()), bytes))
        << "the file was changed by a page that was never edited";
}

// The same bytes as a cut-short save's whole copy: the page takes their lines and, at
// release, writes exactly those lines in the file's form.
TEST_P(BadObserverFile, PageThatTakesThemAsAWholeCopyWritesExactlyTheirLines) {
    const std::string bytes = GetParam().bytes();
    m_home.Write(m_home.ObserverFile(), "OLD\r\n");
    // Begun after the file was written: its in-place write never reached the file.
    m_home.Write(m_home.ObserverFile() +
                     whole_copy::Tail(~0ull >> 4, bytes, m_home.Identity(m_home.ObserverFile())),
                 bytes);
    void* pPage = CreateReadyPage();
    ASSERT_NE(pPage, nullptr);
    CallSlot<void>(pPage, slot::kDraw, m_canvas.DC());
    ReleasePage(pPage);
    EXPECT_TRUE(SameBytes(m_home.Read(m_home.ObserverFile()),
                          observer_rule::Bytes(observer_rule::Lines(bytes))));
    // The bytes the copy was taken over are kept beside the file.
    EXPECT_EQ(m_home.Read(m_home.ObserverFile() + ".tarvimo-replaced.txt"), "OLD\r\n");
    EXPECT_EQ(m_home.Names(m_home.Settings()),
              (std::set<std::string>{"observers.txt", "observers.txt.tarvimo-replaced.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadObserverFile,
    testing::Values(
        FileCase{"empty", [] { return std::string(); }},
        FileCase{"hundred_thousand_lines", HundredThousandLines},
        FileCase{"ten_megabytes", TenMegabytes},
        FileCase{"one_line_of_a_megabyte_then_one_without_a_line_end",
                 [] { return std::string(1 << 20, 'A') + "\r\nB"; }},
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
        FileCase{"full_width_spaces_kept", [] { return std::string("\xA1\xA1X\xA1\xA1\r\n"); }},
        FileCase{"carriage_returns_alone", [] { return std::string("A\rB\rC\r\r\rD"); }}),
    [](const auto& info) { return std::string(info.param.pszName); });

// One observer line of the careless-host file and what it means.
struct Row {
    const char* pszLine;
    const char* pszName; // as the host is asked for it
    int nOffset;
};

// The four lines with a condition: which of them are marked is each host case's own.
const char kAtLeast[] = "A>=1";
const char kAtMost[] = "A<=-1";
const char kEqual[] = "A==0";
const char kRange[] = "一分钟线本股票A在-1至1之间";

const Row kRows[] = {
    {"A", "A", 0},
    {"A[1]", "A", 1},
    {"A[-2147483648]", "A", INT_MIN},
    {"A[2147483647]", "A", INT_MAX},
    {"A[99999999999]", "A", INT_MAX}, // clamped to 32 bits
    {kAtLeast, "A", 0},
    {kAtMost, "A", 0},
    {kEqual, "A", 0},
    {kRange, "A", 0},
    {"UNKNOWN", "UNKNOWN", 0},
    {"", "", 0},
};

struct HostCase {
    const char* pszName;
    std::function<void(devhost::CPageServices&)> setUp;
    // The lines marked "   OK", for the value the host answers at the cursor bar.
    std::set<std::string> marked;
};

class CarelessHost : public BadInput, public testing::WithParamInterface<HostCase> {
protected:
    // Every row with the value the host answers for its bar, as "%.3f" prints it, marked
    // where its condition holds.
    Records ExpectedPaint() const {
        Records records = Background();
        records.push_back(Header());
        const unsigned nCursor = static_cast<unsigned>(m_services.cursor.nBar);
        for (size_t i = 0; i < std::size(kRows); ++i) {
            const Row& row = kRows[i];
            records.push_back(Text(kTextLeft, RowY(i), row.pszLine));
            const auto it = m_services.lineIndex.lines.find(row.pszName);
            const bool bResolves =
                it != m_services.lineIndex.lines.end() || m_services.lineIndex.bResolveEverything;
            std::string value = kUnresolvedText;
            if (bResolves) {
                const int nLine = it != m_services.lineIndex.lines.end() ? it->second : 0;
                const int nBar = static_cast<int>(nCursor - static_cast<unsigned>(row.nOffset));
                // Stored, so that it is a float as the page narrows it, not the wider
                // register it came back in.
                const volatile float fValue = m_services.bars.value(nBar, nLine);
                char sz[64];
                _snprintf(sz, sizeof sz, "%.3f", static_cast<double>(fValue));
                value = std::string(sz) + (GetParam().marked.count(row.pszLine) ? "   OK" : "");
            }
            records.push_back(Text(ValueX(row.pszLine), RowY(i), value));
        }
        return records;
    }
};

TEST_P(CarelessHost, AnswersArePaintedAsTheyComeAndTheListIsKept) {
    m_services.lineIndex.lines = {{"A", 1}};
    GetParam().setUp(m_services);
    std::string file;
    for (const Row& row : kRows)
        file += std::string(row.pszLine) + "\r\n";
    void* pPage = OpenPage(file);
    CallSlot<void>(pPage, slot::kDraw, m_canvas.DC());
    CallSlot<void>(pPage, slot::kReset);
    EXPECT_TRUE(SameRecords(Paint(pPage), ExpectedPaint()));
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), file);
}

const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, CarelessHost,
    testing::Values(
        // The host's values at bar 120: 120.1.
        HostCase{"ordinary_values", [](auto&) {}, {kAtLeast}},
        HostCase{"nan_values",
                 [](auto& s) {
                     s.bars.value = [](int, int) {
                         return std::numeric_limits<float>::quiet_NaN();
                     };
                 },
                 {}},
        HostCase{
            "infinite_values",
            [](auto& s) { s.bars.value = [](int nBar, int) { return nBar % 2 ? kInf : -kInf; }; },
            {kAtMost}},
        HostCase{"largest_values",
                 [](auto& s) {
                     s.bars.value = [](int nBar, int) { return nBar % 2 ? 3.4e38f : -3.4e38f; };
                 },
                 {kAtMost}},
        // -0 equals 0.
        HostCase{"negative_zero",
                 [](auto& s) { s.bars.value = [](int, int) { return -0.0f; }; },
                 {kEqual, kRange}},
        // -1: only the range holds a value equal to its bound.
        HostCase{"values_at_the_thresholds",
                 [](auto& s) {
                     s.bars.value = [](int nBar, int) { return static_cast<float>(nBar % 3 - 1); };
                 },
                 {kRange}},
        HostCase{"cursor_minus_one", [](auto& s) { s.cursor.nBar = -1; }, {kRange}}, // -0.9
        HostCase{"cursor_int_min", [](auto& s) { s.cursor.nBar = INT_MIN; }, {kAtMost}},
        HostCase{"cursor_int_max", [](auto& s) { s.cursor.nBar = INT_MAX; }, {kAtLeast}},
        HostCase{"every_name_resolves",
                 [](auto& s) { s.lineIndex.bResolveEverything = true; },
                 {kAtLeast}},
        HostCase{"no_name_resolves", [](auto& s) { s.lineIndex.lines.clear(); }, {}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(BadInput, HomeDirectoryThatDoesNotExistGetsNoFile) {
    m_host.strHomeDirectory = m_home.Directory() + std::string(300, 'h') + "\\";
    void* pPage = CreatePage(2018);
    ASSERT_NE(pPage, nullptr);
    CallSlot<void>(pPage, slot::kSetContext, m_services.Context());
    CallSlot<void>(pPage, slot::kDraw, m_canvas.DC());
    ReleasePage(pPage);
    EXPECT_FALSE(m_home.Exists(m_home.ObserverFile()));
    EXPECT_EQ(m_home.Names(m_home.Settings()), std::set<std::string>{});
}

TEST_F(BadInput, ValuesArePrintedAsTheRuntimePrintsThem) {
    m_services.lineIndex.lines = {{"A", 1}};
    const std::vector<float> values = {
        std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, 3.4e38f, -3.4e38f, -0.0f};
    size_t nNext = 0;
    m_services.bars.value = [&](int, int) { return values[nNext++ % values.size()]; };
    void* pPage = OpenPage(Repeat("A\r\n", static_cast<int>(values.size())));
    const Records records = Paint(pPage);
    ReleasePage(pPage);
    Records expected = Background();
    expected.push_back(Header());
    for (size_t i = 0; i < values.size(); ++i) {
        char szExpected[64];
        _snprintf(szExpected, sizeof szExpected, "%.3f", static_cast<double>(values[i]));
        expected.push_back(Text(kTextLeft, RowY(i), "A"));
        expected.push_back(Text(ValueX("A"), RowY(i), szExpected));
    }
    EXPECT_EQ(records, expected);
}

} // namespace
