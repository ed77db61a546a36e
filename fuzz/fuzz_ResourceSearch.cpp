// Feeds arbitrary bytes to the game-resource search inside containers: the rest of the input
// after its first line becomes the main resource container of a Jedi Knight installation (the
// other containers are empty ones made by the GOB writer), and the first line holds resource
// names separated by ';', each looked up and read whole. A name that leaves the project and game
// folders must be refused. Seeds: the containers the GOB writer tests write when
// MOX_FUZZ_SEEDS names a folder, with a first line of names.
#include "FuzzFiles.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/GobContainer.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

using namespace mox;

namespace {

void EmptyContainer(const std::string& path) {
  TGOB2Creator w(path);
  w.PrepareHeader(TStringList());
  w.Finish();
}

// A name with a ".." component, which the search must never open.
bool HasParentComponent(const std::string& name) {
  size_t start = 0;
  while (true) {
    const size_t end = name.find_first_of("\\/>", start);
    if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
      return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

const std::string& Installation() {
  static const std::string jk = [] {
    const std::string d = moxfuzz::TempFolder("fuzz_search") + "jk/";
    std::filesystem::create_directories(d + "resource");
    std::filesystem::create_directories(d + "episode");
    std::filesystem::create_directories(d + "project");
    for (const char* c :
         {"resource/res1hi.gob", "resource/jk1mp.gob", "resource/jk1ctf.gob", "episode/jk1.gob"})
      EmptyContainer(d + c);
    return d;
  }();
  return jk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view names, body;
  moxfuzz::SplitFirstLine(moxfuzz::Bytes(data, size), names, body);
  const std::string& jk = Installation();
  moxfuzz::WriteFile(jk + "resource/res2.gob", body);
  JKDir = jk;
  SetProjectDir(jk + "project/");
  SetMotsMode(0);

  size_t start = 0;
  for (int k = 0; k < 16 && start <= names.size(); ++k) {
    const size_t semi = names.find(';', start);
    const std::string name(
        names.substr(start, semi == std::string_view::npos ? semi : semi - start));
    try {
      auto f = OpenGameFile(name);
      if (HasParentComponent(name)) std::abort();
      std::string buf(4096, '\0');
      while (f->Fread(buf.data(), static_cast<int32_t>(buf.size())) > 0) {
      }
      f->FClose();
    } catch (const std::exception&) {
    }
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  FreeContainerCache();
  ResetGameMode();
  ResetMessages();
  return 0;
}
