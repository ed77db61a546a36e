// Feeds arbitrary bytes to the container layer as the program's paths reach it: the first line
// of the input holds inner paths separated by ';' (they may hold '>' again), the rest is the
// container file. Each path is opened through the container cache ("container>inner"), read
// whole and taken apart by the '>'-aware name helpers; the container is listed folder by folder,
// then changed on disk (cut short) and opened again. Seeds: the containers the GOB writer tests
// write when MOX_FUZZ_SEEDS names a folder, with a first line of names.
#include "FuzzFiles.h"
#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

using namespace mox;

namespace {

void ReadWhole(const std::string& name) {
  try {
    auto f = OpenFileByName(name);
    std::string buf(4096, '\0');
    int32_t total = 0;
    while (true) {
      const int32_t n = f->Fread(buf.data(), static_cast<int32_t>(buf.size()));
      if (n < 0 || n > static_cast<int32_t>(buf.size())) std::abort();
      if (n == 0) break;
      total += n;
      if (total > f->Fsize()) std::abort(); // an entry never reads past its size
    }
    f->FClose();
  } catch (const std::exception&) {
  }
  (void)ExtractFileExtEx(name);
  (void)ExtractFileNameEx(name);
  (void)ExtractFilePathEx(name);
  (void)ChangeFileExtEx(name, ".mox");
  (void)IsInContainer(name);
}

void ListAll(const std::string& path) {
  try {
    TContainerFile* c = GetContainer(path);
    std::vector<std::string> dirs{""};
    for (size_t i = 0; i < dirs.size() && i < 64; ++i) {
      if (!c->ChDir(dirs[i])) continue;
      for (const auto& e : c->ListFiles())
        (void)e;
      for (const auto& e : c->ListDirs())
        dirs.push_back(dirs[i].empty() ? e.str : dirs[i] + "\\" + e.str);
    }
    c->ChDir("");
  } catch (const std::exception&) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view names, body;
  moxfuzz::SplitFirstLine(moxfuzz::Bytes(data, size), names, body);
  const std::string& dir = moxfuzz::TempFolder("fuzz_containers");
  // The extension decides how the container is read.
  const std::string path = dir + ((size & 1) ? "c.goo" : "c.gob");
  moxfuzz::WriteFile(path, body);

  std::vector<std::string> inner;
  size_t start = 0;
  while (start <= names.size() && inner.size() < 16) {
    const size_t semi = names.find(';', start);
    inner.emplace_back(names.substr(start, semi == std::string_view::npos ? semi : semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  for (const std::string& n : inner)
    ReadWhole(path + ">" + n);
  ListAll(path);
  // The container changes on disk while it is cached: it is read again, entries may vanish.
  moxfuzz::WriteFile(path, body.substr(0, body.size() / 2));
  for (const std::string& n : inner)
    ReadWhole(path + ">" + n);
  ListAll(path);
  FreeContainerCache();
  ResetMessages();
  return 0;
}
