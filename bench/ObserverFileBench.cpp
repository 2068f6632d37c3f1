// Loading and saving the observer file against reading the same bytes and splitting them
// at line feeds, and writing the same bytes, with nothing else done; and the page's load
// with a format file of 1,000 rules beside the observer file against its load without one.
#include "page/FormatRuleFile.h"
#include "page/ObserverFile.h"
#include "classlib/Platform.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// CBenchFile picks from these by i % 5, so that number must follow when a sample is added or
// removed.
const char* const kSamples[] = {"MA.MA1", "KDJ.K[1]>=80", "RSI.RSI1<=20", "MACD.DIF==0",
                                "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1"
                                "KDJ.J\xD4\xDA"
                                "20\xD6\xC1"
                                "80\xD6\xAE\xBC\xE4"};

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), pFile);
    std::fclose(pFile);
}

// A user's format file of 1,000 rules, grown over several formulas: the names of the
// sample lines among many that no line of the list has, every format, the default, a
// space about some "=". Each rule's name and format, the default under "*".
struct SBenchRules {
    SBenchRules() {
        const char* const kFormats[] = {"0", "1", "2", "3", "4", "5", "6", "\xCD\xF2"};
        const char* const kFormulas[] = {"MA.MA",   "EMA.EMA", "VOL.VOL",
                                         "BOLL.UB", "RSI.RSI", "\xB3\xC9\xBD\xBB\xC1\xBF.V"};
        const auto add = [&](const std::string& name, int nFormat, const char* pszEquals) {
            text += name + pszEquals + kFormats[nFormat] + "\r\n";
            formats[name] = {nFormat == 7 ? 2 : nFormat, nFormat == 7};
        };
        add("*", 2, "=");
        add("MA.MA1", 1, "=");
        add("KDJ.K", 0, " = ");
        add("RSI.RSI1", 2, "=");
        add("MACD.DIF", 4, "=");
        add("KDJ.J", 7, "=");
        for (int i = static_cast<int>(formats.size()); i < 1000; ++i)
            add(kFormulas[i % 6] + std::to_string(i), i % 8, i % 5 ? "=" : " = ");
    }
    std::string text;
    std::map<std::string, SValueFormat> formats;
};

const SBenchRules& BenchRules() {
    static const SBenchRules rules;
    return rules;
}

// A folder with one observer file of nLines lines, and with the format file when asked.
struct CBenchFile {
    CBenchFile(int nLines, bool bFormatFile) {
        char szTemplate[] = "/tmp/tarvimo-bench-XXXXXX";
        folder = mkdtemp(szTemplate);
        path = folder + "/observers.txt";
        formatPath = folder + "/observers-format.txt";
        for (int i = 0; i < nLines; ++i)
            bytes += std::string(kSamples[i % 5]) + "\r\n";
        WriteBytes(path, bytes);
        if (bFormatFile)
            WriteBytes(formatPath, BenchRules().text);
    }
    ~CBenchFile() {
        std::remove(path.c_str());
        std::remove(formatPath.c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    std::string path;
    std::string formatPath; // beside the observer file, where the page looks for it
    std::string bytes;
};

CBenchFile& File(const benchmark::State& state, bool bFormatFile = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<CBenchFile>> files;
    const int nLines = static_cast<int>(state.range(0));
    auto& pFile = files[{nLines, bFormatFile}];
    if (!pFile)
        pFile = std::make_unique<CBenchFile>(nLines, bFormatFile);
    return *pFile;
}

// The lines and bytes as the page once made them, a byte at a time: the fast load and save
// must give exactly these.
std::vector<std::string> SlowLines(const std::string& bytes) {
    // Cuts at each line feed and trims the piece, which also takes off the carriage return:
    // "MA.MA1\r\n" gives "MA.MA1". An empty line between others stays as an empty string. Text
    // after the last line feed is a line too, but a line feed at the very end starts no further
    // one.
    std::vector<std::string> lines;
    // A 0x1A is left out only as the last byte; anywhere else it is part of its line.
    const std::size_t nSize =
        !bytes.empty() && bytes.back() == '\x1A' ? bytes.size() - 1 : bytes.size();
    std::string line;
    const auto addLine = [&] {
        CString str(line.data(), static_cast<int>(line.size()));
        str.Trim();
        lines.emplace_back(str.GetString(), static_cast<std::size_t>(str.GetLength()));
        line.clear();
    };
    for (std::size_t i = 0; i < nSize; ++i) {
        if (bytes[i] == '\n')
            addLine();
        else
            line += bytes[i];
    }
    if (!line.empty())
        addLine();
    return lines;
}

std::string SlowBytes(const CStringList& list) {
    // Ends each line with a carriage return and line feed, and puts a carriage return before a
    // line feed inside a line as well: "a\nb" becomes "a\r\nb\r\n".
    std::string bytes;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString& strLine = list.GetNext(pos);
        for (int i = 0; i < strLine.GetLength(); ++i) {
            if (strLine.GetString()[i] == '\n')
                bytes += '\r';
            bytes += strLine.GetString()[i];
        }
        bytes += "\r\n";
    }
    return bytes;
}

bool SameLines(const CStringList& list, const std::vector<std::string>& lines) {
    // Equal counts are needed first, as the loop below indexes lines by the list's position.
    if (list.GetCount() != static_cast<int>(lines.size()))
        return false;
    std::size_t i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++i) {
        const CString& str = list.GetNext(pos);
        if (lines[i] != std::string(str.GetString(), static_cast<std::size_t>(str.GetLength())))
            return false;
    }
    return true;
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    std::FILE* pFile = std::fopen(path.c_str(), "rb");
    char buffer[64 * 1024];
    // A file that cannot be opened gives an empty string, so the callers' comparison with the
    // bytes they expect fails and is reported.
    for (size_t n; pFile && (n = std::fread(buffer, 1, sizeof buffer, pFile)) > 0;)
        bytes.append(buffer, n);
    if (pFile)
        std::fclose(pFile);
    return bytes;
}

void LoadFloor(benchmark::State& state) {
    // Both containers live outside the loop, so that later passes can reuse the room the first one
    // took and the floor is mostly reading and searching.
    std::vector<std::string_view> lines;
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        lines.clear();
        std::FILE* pFile = std::fopen(File(state).path.c_str(), "rb");
        char buffer[64 * 1024];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pFile)) > 0;)
            bytes.append(buffer, n);
        std::fclose(pFile);
        // The split waits until the whole file is read, because the views point into bytes and a
        // further append could move its buffer. Each view keeps its carriage return; nothing is
        // trimmed or copied here.
        size_t nStart = 0;
        for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', nStart)) {
            lines.emplace_back(bytes.data() + nStart, i - nStart);
            nStart = i + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
}

void LoadPage(benchmark::State& state) {
    for (auto _ : state) {
        // A new list for each pass, so the time includes building its lines and freeing them.
        CStringList list;
        LoadObserverFile(File(state).path.c_str(), list);
        benchmark::DoNotOptimize(list.GetCount());
    }
    // The check loads once more outside the timed loop, and compares with the bytes kept in
    // memory, not with a second reading of the file.
    CStringList list;
    LoadObserverFile(File(state).path.c_str(), list);
    if (!SameLines(list, SlowLines(File(state).bytes)))
        state.SkipWithError("the load's lines differ from the byte-by-byte split");
}

// What the page's construction reads: the observer file, then the format file beside it.
EFormatFile LoadAsThePage(const CBenchFile& file, CStringList& list, SFormatRules& rules) {
    ObserverVersion version;
    LoadObserverFile(file.path.c_str(), list, &version);
    return LoadFormatRules(file.formatPath.c_str(), rules);
}

// The page's load where no format file is.
void LoadWithoutRules(benchmark::State& state) {
    for (auto _ : state) {
        CStringList list;
        SFormatRules rules;
        benchmark::DoNotOptimize(LoadAsThePage(File(state), list, rules));
    }
}

void LoadWithRules(benchmark::State& state) {
    for (auto _ : state) {
        CStringList list;
        SFormatRules rules;
        benchmark::DoNotOptimize(LoadAsThePage(File(state, true), list, rules));
    }
    CStringList list;
    SFormatRules rules;
    const bool bRead = LoadAsThePage(File(state, true), list, rules) == EFormatFile::kRead;
    const SValueFormat expected = BenchRules().formats.at("*");
    bool bSame = bRead && rules.ignored.empty() &&
                 rules.defaultFormat.nDecimals == expected.nDecimals &&
                 rules.defaultFormat.bTenThousands == expected.bTenThousands &&
                 rules.byName.size() + 1 == BenchRules().formats.size();
    for (const auto& [name, rule] : rules.byName) {
        const auto it = BenchRules().formats.find(name);
        bSame = bSame && it != BenchRules().formats.end() &&
                it->second.nDecimals == rule.format.nDecimals &&
                it->second.bTenThousands == rule.format.bTenThousands;
    }
    if (!bSame)
        state.SkipWithError("the rules read differ from the file's");
}

void SaveFloor(benchmark::State& state) {
    const std::string path = File(state).folder + "/floor.txt";
    for (auto _ : state) {
        std::FILE* pFile = std::fopen(path.c_str(), "wb");
        std::fwrite(File(state).bytes.data(), 1, File(state).bytes.size(), pFile);
        std::fclose(pFile);
    }
    std::remove(path.c_str());
}

void SavePage(benchmark::State& state) {
    // The list comes from a load made before the timing starts, so the loop measures the save
    // alone.
    CStringList list;
    LoadObserverFile(File(state).path.c_str(), list);
    const std::string path = File(state).folder + "/page.txt";
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveObserverFile(path.c_str(), list));
    // The expected bytes are joined from the list itself, so this checks only the save; LoadPage
    // checks the load.
    if (ReadBytes(path) != SlowBytes(list))
        state.SkipWithError("the saved bytes differ from the byte-by-byte join");
    std::remove(path.c_str());
}

// What of a save keeps the old file whole should the write fail: the bytes go to a new file
// of their own, flushed to the disk, which then replaces the old one. Beside the bare write
// it shows how much of the save's ratio that safety costs, which no faster join can take.
void SafeWrite(benchmark::State& state) {
    const std::string path = File(state).folder + "/safe.txt";
    const std::string part = path + ".part";
    for (auto _ : state) {
        const auto content = [&](const platform::PieceWriter& write) {
            return write(File(state).bytes.data(), File(state).bytes.size());
        };
        // The replacement is tried only once the new file was created, so a failed creation leaves
        // the file at path as it was.
        if (platform::CreateNewFile(part.c_str(), content) != platform::CreateResult::Created ||
            platform::fs::Replace(part.c_str(), path.c_str()) != platform::fs::Failure::None)
            state.SkipWithError("the new file was not made or did not replace the old one");
    }
    if (ReadBytes(path) != File(state).bytes)
        state.SkipWithError("the file does not hold the bytes");
    std::remove(path.c_str());
}

BENCHMARK(LoadFloor)->Name("observer_file_load/floor")->Apply(ApplyLineCounts);
BENCHMARK(LoadPage)->Name("observer_file_load/page")->Apply(ApplyLineCounts);
BENCHMARK(LoadWithoutRules)
    ->Name("observer_file_load_1000_format_rules/floor")
    ->Apply(ApplyLineCounts);
BENCHMARK(LoadWithRules)->Name("observer_file_load_1000_format_rules/page")->Apply(ApplyLineCounts);
BENCHMARK(SaveFloor)->Name("observer_file_save/floor")->Apply(ApplyLineCounts);
BENCHMARK(SavePage)->Name("observer_file_save/page")->Apply(ApplyLineCounts);
BENCHMARK(SaveFloor)->Name("observer_file_safe_write/floor")->Apply(ApplyLineCounts);
BENCHMARK(SafeWrite)->Name("observer_file_safe_write/new_file")->Apply(ApplyLineCounts);

} // namespace
