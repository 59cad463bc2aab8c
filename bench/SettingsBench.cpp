// Settings load/save on a real file, and the parse of a large INI text.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "IniDocument.h"
#include "Settings.h"

namespace fs = std::filesystem;

namespace {

// Owns a fresh folder for one benchmark function and deletes it with its contents on scope exit.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "velkor-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, hence the mutable buffer.
        m_path = ::mkdtemp(tmpl.data());
    }
    ~TempFolder() { fs::remove_all(m_path); }
    fs::path m_path;
};

// Fills every program slot, with quotes and spaces in the arguments: slot 3 gets "/home/me/My
// Documents/file 3.txt" -x.
GroupTable FullTable() {
    GroupTable t;
    for (int i = 0; i < GroupTable::kProgramCount; ++i) {
        t.m_strPath[i] = "/usr/local/bin/program-number-" + std::to_string(i);
        t.m_strArguments[i] = "\"/home/me/My Documents/file " + std::to_string(i) + ".txt\" -x";
    }
    return t;
}

void BM_LoadSettings(benchmark::State& state) {
    TempFolder dir;
    const fs::path file = dir.m_path / "Velkor.ini";
    // Written before the timed loop, so the iterations measure loading alone.
    SaveSettingsFile(FullTable(), file);
    GroupTable t;
    for (auto _ : state) {
        LoadSettingsFile(t, file);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

void BM_SaveSettings(benchmark::State& state) {
    TempFolder dir;
    const fs::path file = dir.m_path / "Velkor.ini";
    const GroupTable t = FullTable();
    for (auto _ : state) {
        // Every iteration saves the same table to the same path; DoNotOptimize keeps the result
        // from being discarded.
        benchmark::DoNotOptimize(SaveSettingsFile(t, file));
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

void BM_ParseOneMegabyte(benchmark::State& state) {
    std::string text = "[Velkor]\n";
    for (int i = 0; text.size() < (1u << 20); ++i) {
        text += "Key" + std::to_string(i) + " = some value with words " + std::to_string(i) + "\n";
        // i = 0 counts too: Key0 stays under [Velkor], then Key1 to Key100 fall under [Section0].
        if (i % 100 == 0)
            text += "; a comment\n[Section" + std::to_string(i) + "]\n";
    }
    for (auto _ : state) {
        IniDocument doc = IniDocument::Parse(text);
        benchmark::DoNotOptimize(doc);
    }
    // Total bytes over all iterations, from which the library reports throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
