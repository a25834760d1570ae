// Reading settings files: a file of 100,000 keys (about 2.5 MB) and a 1 MB file of many
// sections, in the code page of the format and in UTF-8. Reading is linear in the file; the
// workstation reads its file at every start.
#include <benchmark/benchmark.h>

#include <string>

#include "model/cp1251.h"
#include "model/ini_file.h"

namespace {

using namespace kovl;

// "[Main]" and `keys` entries with Cyrillic values, Windows-1251.
std::string ManyKeys(int keys) {
    const std::string value = Utf8ToCp1251("значение ");
    std::string text = "[Main]\r\n";
    for (int i = 0; i < keys; ++i) {
        text += "Key";
        text += std::to_string(i);
        text += '=';
        text += value;
        text += std::to_string(i);
        text += "\r\n";
    }
    return text;
}

// Sections of 40 keys each until the text reaches `bytes`.
std::string ManySections(std::size_t bytes) {
    const std::string section = Utf8ToCp1251("Раздел"), value = Utf8ToCp1251("Иванов И. И., цех №");
    std::string text;
    for (int number = 0; text.size() < bytes; ++number) {
        text += '[';
        text += section;
        text += std::to_string(number);
        text += "]\r\n";
        for (int key = 0; key < 40 && text.size() < bytes; ++key) {
            text += "Name";
            text += std::to_string(key);
            text += '=';
            text += value;
            text += std::to_string(number);
            text += "\r\n";
        }
    }
    return text;
}

void Parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const IniFile ini = IniFile::FromFileBytes(text);
        benchmark::DoNotOptimize(ini.Damaged());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}

void BM_IniHundredThousandKeys(benchmark::State& state) {
    static const std::string text = ManyKeys(100000);
    Parse(state, text);
}
BENCHMARK(BM_IniHundredThousandKeys)->Unit(benchmark::kMillisecond);

void BM_IniOneMegabyteOfSections(benchmark::State& state) {
    static const std::string text = ManySections(1 << 20);
    Parse(state, text);
}
BENCHMARK(BM_IniOneMegabyteOfSections)->Unit(benchmark::kMillisecond);

void BM_IniOneMegabyteUtf8(benchmark::State& state) {
    static const std::string text = [] {
        std::string utf8 = "\xEF\xBB\xBF";
        utf8 += Cp1251ToUtf8(ManySections(1 << 20));
        return utf8;
    }();
    Parse(state, text);
}
BENCHMARK(BM_IniOneMegabyteUtf8)->Unit(benchmark::kMillisecond);

// Reading every key back, as a caller of a big file would.
void BM_IniLookUpEveryKey(benchmark::State& state) {
    static const IniFile ini = IniFile::FromFileBytes(ManyKeys(100000));
    for (auto _ : state) {
        std::size_t found = 0;
        std::string key;
        for (int i = 0; i < 100000; ++i) {
            key = "Key";
            key += std::to_string(i);
            found += ini.ReadString("Main", key, "").size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_IniLookUpEveryKey)->Unit(benchmark::kMillisecond);

} // namespace
