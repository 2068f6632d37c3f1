// Parsing typical observer lines against one pass that copies each line's bytes.
#include "page/ArgLineParser.h"
#include "classlib/StringList.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

// A mix of the forms users write, the range phrase among them.
const char* const kSamples[] = {
    "MA.MA1[2]>=10.5",
    "MA.MA1 >= 10.5",
    "MACD.DIF",
    "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1KDJ.K\xD4\xDA"
    "20\xD6\xC1"
    "80\xD6\xAE\xBC\xE4",
    "RSI.RSI1 [1] <= 30",
    "CLOSE==",
    "MA[-1]",
    "KDJ.J",
};

// Each sample's bar offset and numbers as the C library reads them ("0" where it has none).
struct SExpected {
    int nBarOffset;
    const char* pszFirst;
    const char* pszSecond;
};
// Entry i answers for kSamples[i], so the two tables must change together, in order: entry 0, for
// "MA.MA1[2]>=10.5", is {2, "10.5", "0"}, and entry 6, for "MA[-1]", has offset -1.
const SExpected kExpected[] = {
    {2, "10.5", "0"}, {0, "10.5", "0"}, {0, "0", "0"},  {0, "20", "80"},
    {1, "30", "0"},   {0, "0", "0"},    {-1, "0", "0"}, {0, "0", "0"},
};
static_assert(std::size(kExpected) == std::size(kSamples));

const CStringList& Lines(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<CStringList>> lists;
    const int nLines = static_cast<int>(state.range(0));
    auto& pList = lists[nLines];
    if (!pList) {
        pList = std::make_unique<CStringList>();
        for (int i = 0; i < nLines; ++i)
            pList->AddTail(kSamples[i % (sizeof kSamples / sizeof kSamples[0])]);
    }
    return *pList;
}

void ParseFloor(benchmark::State& state) {
    // Room for 64 bytes a line. The longest sample has 31, so the unchecked copies below stay
    // inside; a new sample must keep within 64.
    std::vector<char> buffer(64 * static_cast<size_t>(state.range(0)));
    const CStringList& lines = Lines(state);
    for (auto _ : state) {
        char* p = buffer.data();
        for (POSITION pos = lines.GetHeadPosition(); pos;) {
            const CString& str = lines.GetNext(pos);
            std::memcpy(p, str.GetString(), static_cast<size_t>(str.GetLength()));
            p += str.GetLength();
        }
        // The buffer is never read, so without these two calls the compiler could drop the copies.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

void ParsePage(benchmark::State& state) {
    CArgLineItemArray items;
    const CStringList& lines = Lines(state);
    for (auto _ : state) {
        // The table needs its full size before the loop, which passes items[i] by index. The
        // sizing is part of the timed work.
        items.SetSize(lines.GetCount(), -1);
        int i = 0;
        for (POSITION pos = lines.GetHeadPosition(); pos; ++i) {
            const CString strName = ParseArgLine(lines.GetNext(pos), items[i]);
            benchmark::DoNotOptimize(strName.GetString());
        }
    }
    // The numbers, read by the reader's exact short way, as the C library reads them.
    int i = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos; ++i) {
        const SExpected& expected = kExpected[static_cast<size_t>(i) % std::size(kExpected)];
        const SArgLineItem& item = items[i];
        // Called only to move pos on; the expected values are found through i.
        lines.GetNext(pos);
        // Plain inequality is enough here, since 0, 10.5, 20, 30 and 80 all have exact float
        // values.
        if (item.nBarOffset != expected.nBarOffset ||
            item.fFirstValue != static_cast<float>(std::strtod(expected.pszFirst, nullptr)) ||
            item.fSecondValue != static_cast<float>(std::strtod(expected.pszSecond, nullptr)))
            state.SkipWithError("a parsed number differs from the C library's");
    }
}

BENCHMARK(ParseFloor)->Name("parse/floor")->Apply(ApplyLineCounts);
BENCHMARK(ParsePage)->Name("parse/page")->Apply(ApplyLineCounts);

} // namespace
