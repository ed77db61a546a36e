// Reading speed of the file layer: line reading of a large text file, and listing and reading
// every entry of a GOB with many entries.
#include "level/files/ContainerCache.h"
#include "level/files/GobContainer.h"
#include "level/files/TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A path in the temporary folder, removed when the benchmark program ends.
std::string TempPath(const std::string& name) {
  static std::vector<std::string> made;
  static const int cleanup = std::atexit([] {
    for (const auto& p : made)
      std::remove(p.c_str());
  });
  (void)cleanup;
  made.push_back((std::filesystem::temp_directory_path() /
                  ("mox_bench_" + std::to_string(::getpid()) + "_" + name))
                     .string());
  return made.back();
}

// About 20 MB of JKL-like lines with CR LF endings.
const std::string& TextPath() {
  static const std::string path = [] {
    const std::string p = TempPath("text.jkl");
    std::ofstream out(p, std::ios::binary);
    std::string line;
    for (int i = 0; out.tellp() < 20 * 1024 * 1024; ++i) {
      line = std::to_string(i) + ":\t12.500000 -3.250000 0.000000 0.5 0.5 # vertex\r\n";
      out << line;
    }
    return p;
  }();
  return path;
}

void BM_ReadTextLines(benchmark::State& state) {
  const std::string& path = TextPath();
  int64_t bytes = 0;
  for (auto _ : state) {
    mox::TTextFile t(mox::OpenFileByName(path));
    int64_t lines = 0;
    while (!t.Eof()) {
      benchmark::DoNotOptimize(t.Readln());
      ++lines;
    }
    bytes += t.FSize();
    benchmark::DoNotOptimize(lines);
    t.FClose();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadTextLines)->Unit(benchmark::kMillisecond);

// A GOB 2.0 with 5,000 entries of 200 bytes in 50 folders, written by the program's own writer.
const std::string& GobPath() {
  static const std::string path = [] {
    const std::string p = TempPath("many.gob");
    const std::string src = TempPath("entry.bin");
    {
      std::ofstream out(src, std::ios::binary);
      out << std::string(200, 'e');
    }
    mox::TStringList names;
    for (int i = 0; i < 5000; ++i)
      names.Add("folder" + std::to_string(i % 50) + "\\entry" + std::to_string(i) + ".mat");
    mox::TGOB2Creator w(p);
    w.PrepareHeader(names);
    for (int i = 0; i < 5000; ++i) {
      auto f = mox::OpenFileByName(src);
      w.AddFile(*f);
      f->FClose();
    }
    w.Finish();
    std::remove(src.c_str());
    return p;
  }();
  return path;
}

void BM_ListAndReadGobEntries(benchmark::State& state) {
  const std::string& path = GobPath();
  char buf[256];
  for (auto _ : state) {
    auto c = mox::OpenContainer(path);
    int64_t read = 0;
    for (const auto& d : c->Dirs) {
      c->ChDir(d.str);
      for (const auto& e : c->ListFiles()) {
        auto f = c->OpenFilebyFI(static_cast<const mox::TFileInfo*>(e.obj));
        read += f->Fread(buf, sizeof buf);
        f->FClose();
      }
    }
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ListAndReadGobEntries)->Unit(benchmark::kMillisecond);

// Looks entries up by name through the cache, as the resource search does.
void BM_OpenGobEntriesByName(benchmark::State& state) {
  const std::string& path = GobPath();
  int i = 0;
  for (auto _ : state) {
    auto f = mox::OpenFileByName(path + ">FOLDER" + std::to_string(i % 50) + "\\ENTRY" +
                                 std::to_string(i) + ".MAT");
    f->FClose();
    i = (i + 1) % 5000;
  }
}
BENCHMARK(BM_OpenGobEntriesByName);

} // namespace
