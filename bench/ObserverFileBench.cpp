// Loading and saving the observer file against reading the same bytes and splitting them
// at line feeds, and writing the same bytes, with nothing else done.
#include "page/ObserverFile.h"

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

const char* const kSamples[] = {"MA.MA1", "KDJ.K[1]>=80", "RSI.RSI1<=20", "MACD.DIF==0",
                                "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1"
                                "KDJ.J\xD4\xDA"
                                "20\xD6\xC1"
                                "80\xD6\xAE\xBC\xE4"};

// A folder with one observer file of nLines lines.
struct CBenchFile {
    explicit CBenchFile(int nLines) {
        char szTemplate[] = "/tmp/tarvimo-bench-XXXXXX";
        folder = mkdtemp(szTemplate);
        path = folder + "/observers.txt";
        for (int i = 0; i < nLines; ++i)
            bytes += std::string(kSamples[i % 5]) + "\r\n";
        std::FILE* pFile = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), pFile);
        std::fclose(pFile);
    }
    ~CBenchFile() {
        std::remove(path.c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    std::string path;
    std::string bytes;
};

CBenchFile& File(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<CBenchFile>> files;
    const int nLines = static_cast<int>(state.range(0));
    auto& pFile = files[nLines];
    if (!pFile)
        pFile = std::make_unique<CBenchFile>(nLines);
    return *pFile;
}

void LoadFloor(benchmark::State& state) {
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
        CStringList list;
        LoadObserverFile(File(state).path.c_str(), list);
        benchmark::DoNotOptimize(list.GetCount());
    }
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
    CStringList list;
    LoadObserverFile(File(state).path.c_str(), list);
    const std::string path = File(state).folder + "/page.txt";
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveObserverFile(path.c_str(), list));
    std::remove(path.c_str());
}

BENCHMARK(LoadFloor)->Name("observer_file_load/floor")->Apply(ApplyLineCounts);
BENCHMARK(LoadPage)->Name("observer_file_load/page")->Apply(ApplyLineCounts);
BENCHMARK(SaveFloor)->Name("observer_file_save/floor")->Apply(ApplyLineCounts);
BENCHMARK(SavePage)->Name("observer_file_save/page")->Apply(ApplyLineCounts);

} // namespace
