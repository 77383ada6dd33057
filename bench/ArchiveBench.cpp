// Archive reading cost: one sequential libarchive pass over a 500-entry
// non-solid archive, against what a demo start-up does with it: open it with
// the engine's reader and extract every entry once by name. The engine's way
// should cost at most about 1.5 times the bare pass.
#include "ArchivePacker.h"
#include "resources/ResourceArchive.h"

#include "../tests/support/ScratchDirectory.h"

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int entryCount = 500;

std::string entryName(int i) {
    return "resources/bench/group" + std::to_string(i % 10) + "/entry" + std::to_string(i) + ".bin";
}

// 2 to 6 KiB per entry, a mix of text lines, short patterns and noise, so
// that entries compress differently.
std::string entryBytes(int i) {
    uint32_t seed = 2166136261u ^ static_cast<uint32_t>(i);
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const size_t size = 2048 + static_cast<size_t>(i) * 397 % 4096;
    std::string bytes;
    while (bytes.size() < size) {
        const uint32_t kind = next() >> 30;
        if (kind == 0) {
            bytes += "vertex " + std::to_string(next() % 1000) + " " + std::to_string(next() % 1000) + "\n";
        } else if (kind == 1) {
            for (int k = 0; k < 16; ++k) bytes.push_back(static_cast<char>(k * (i % 7 + 1)));
        } else {
            for (int k = 0; k < 8; ++k) bytes.push_back(static_cast<char>(next() >> 24));
        }
    }
    bytes.resize(size);
    return bytes;
}

struct BenchArchive {
    BenchArchive() {
        for (int i = 0; i < entryCount; ++i) {
            names.push_back(entryName(i));
            directory.write(names.back(), entryBytes(i));
        }
        path = (directory / "bench.7z").string();
        ArchivePacker packer(path, {(directory / "resources").string()});
        packed = packer.pack();
        message = packer.getMessage();
    }

    ScratchDirectory directory;
    std::vector<std::string> names;
    std::string path;
    bool packed = false;
    std::string message;
};

const BenchArchive& benchArchive() {
    static const BenchArchive archive;
    return archive;
}

struct ReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};

// Every header and every data byte, front to back, into one reused buffer.
size_t sequentialPass(const std::string& path) {
    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    archive_read_support_format_7zip(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), 1 << 16) != ARCHIVE_OK) return 0;
    std::vector<char> buffer(1 << 16);
    size_t total = 0;
    archive_entry* header = nullptr;
    while (archive_read_next_header(reader.get(), &header) == ARCHIVE_OK) {
        la_ssize_t got;
        while ((got = archive_read_data(reader.get(), buffer.data(), buffer.size())) > 0)
            total += static_cast<size_t>(got);
    }
    return total;
}

// As a FileBuffer loads from the archive: size by name, then extract by name.
size_t openAndExtractEveryEntry(const BenchArchive& bench) {
    if (!openArchive(bench.path)) return 0;
    size_t total = 0;
    for (const std::string& name : bench.names) {
        const int64_t size = getArchiveEntrySize(name);
        if (size < 0) continue;
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (extractArchiveEntry(name, bytes.data()) == 0) total += bytes.size();
    }
    closeArchive();
    return total;
}

void BM_ArchiveLibarchiveSequentialPass(benchmark::State& state) {
    const BenchArchive& bench = benchArchive();
    if (!bench.packed) return state.SkipWithError(bench.message.c_str());
    size_t total = 0;
    for (auto _ : state) benchmark::DoNotOptimize(total = sequentialPass(bench.path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_ArchiveLibarchiveSequentialPass)->Unit(benchmark::kMillisecond);

void BM_ArchiveOpenAndExtractEveryEntryByName(benchmark::State& state) {
    const BenchArchive& bench = benchArchive();
    if (!bench.packed) return state.SkipWithError(bench.message.c_str());
    size_t total = 0;
    for (auto _ : state) benchmark::DoNotOptimize(total = openAndExtractEveryEntry(bench));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_ArchiveOpenAndExtractEveryEntryByName)->Unit(benchmark::kMillisecond);

}  // namespace
