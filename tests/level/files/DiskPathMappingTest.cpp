// The case-insensitive mapping through the cache of folder listings against the mapping that
// lists every folder anew: over a tree of mixed-case names that is changed between lookups,
// most changes landing within the same tick of the folders' clock, the two never differ.

#include "level/files/Files.h"

#include "FileFixtures.h"
#include "level/base/StringList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace mox;

namespace {

namespace fs = std::filesystem;

TDiskKind KindOnDisk(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return TDiskKind::Missing;
  if (fs::is_regular_file(st)) return TDiskKind::File;
  if (fs::is_directory(st)) return TDiskKind::Folder;
  return TDiskKind::Other;
}

// A tree of folders and files below a temporary folder, changed at random (a fixed seed).
class TTree {
public:
  explicit TTree(const std::string& root) : root_(root) {
    for (const char* f : {"Cog", "cog2", "3DO", "3do/Mat", "Misc", "misc", "Misc/snd"})
      AddFolder(f);
    for (const char* f : {"Cog/Door.COG", "Cog/door.cog", "3DO/Ky.3do", "3do/Mat/Dflt.MAT",
                          "Misc/items.DAT", "misc/Items.dat", "Misc/snd/Step.SND", "A.txt"})
      AddFile(f);
    fs::create_directory_symlink(root_ + "/Cog", root_ + "/CogLink");
    fs::create_symlink(root_ + "/A.txt", root_ + "/Note.LNK");
    fs::create_symlink(root_ + "/gone", root_ + "/Dangling");
  }

  // One change: a file or folder added, removed or renamed (often to another case only).
  void Change() {
    switch (Pick(6)) {
    case 0:
      AddFile(Join(Any(folders_), Name()));
      break;
    case 1:
      if (!files_.empty()) Remove(files_, Pick(files_.size()));
      break;
    case 2:
      if (!files_.empty()) {
        const size_t i = Pick(files_.size());
        const std::string to = Join(ParentOf(files_[i]), Respell(NameOf(files_[i])));
        Rename(files_[i], to);
      }
      break;
    case 3:
      AddFolder(Join(Any(folders_), Respell(Pick(2) ? "Sub" : "mat")));
      break;
    case 4:
      if (folders_.size() > 1) {
        const size_t i = 1 + Pick(folders_.size() - 1);
        const std::string to = Join(ParentOf(folders_[i]), Respell(NameOf(folders_[i])));
        Rename(folders_[i], to);
      }
      break;
    default:
      if (folders_.size() > 1) Remove(folders_, 1 + Pick(folders_.size() - 1));
      break;
    }
  }

  // Paths to look up: what exists and what does not, spelled in other cases, with '\' or '/',
  // through '.' and '..', with a trailing separator, and inside a container.
  std::vector<std::string> Queries() {
    std::vector<std::string> q;
    for (const std::vector<std::string>* list : {&files_, &folders_})
      for (const std::string& p : *list)
        q.push_back(root_ + "/" + Respell(p));
    for (int i = 0; i < 12; ++i) {
      const std::string base = Respell(Any(folders_));
      switch (Pick(6)) {
      case 0:
        q.push_back(root_ + "\\" + Slashes(Join(base, Name())));
        break;
      case 1:
        q.push_back(root_ + "/" + Join(base, Respell("missing/deeper/x.cog")));
        break;
      case 2:
        q.push_back(root_ + "/" + Join(base, "./" + Name()));
        break;
      case 3:
        q.push_back(root_ + "/" +
                    Join(base, "../" + (files_.empty() ? Name() : Respell(Any(files_)))));
        break;
      case 4:
        q.push_back(root_ + "/" + base + "/");
        break;
      default:
        q.push_back(root_ + "/" + Join(base, "res.GOB>mat\\Dflt.mat"));
        break;
      }
    }
    for (const char* link : {"coglink/DOOR.cog", "NOTE.lnk", "dangling", "Dangling/x"})
      q.push_back(root_ + "/" + link);
    return q;
  }

private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  const std::string& Any(const std::vector<std::string>& v) { return v[Pick(v.size())]; }
  std::string Respell(const std::string& s) {
    std::string r = s;
    for (char& c : r)
      if (Pick(2)) c = Pick(2) ? UpCaseChar(c) : LowCaseChar(c);
    return r;
  }
  std::string Name() {
    const char* names[] = {"door.cog", "Door.COG", "ky.3do", "KY.3DO", "a.txt", "b.mat", "Sub"};
    return Respell(names[Pick(std::size(names))]);
  }
  static std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
  }
  static std::string ParentOf(const std::string& p) {
    const size_t s = p.rfind('/');
    return s == std::string::npos ? std::string() : p.substr(0, s);
  }
  static std::string NameOf(const std::string& p) { return p.substr(p.rfind('/') + 1); }
  static std::string Slashes(std::string p) {
    for (char& c : p)
      if (c == '/') c = '\\';
    return p;
  }

  std::string Disk(const std::string& rel) const { return root_ + "/" + rel; }
  void AddFile(const std::string& rel) {
    std::error_code ec;
    if (fs::exists(Disk(rel), ec) || !fs::is_directory(Disk(ParentOf(rel)), ec)) return;
    moxtest::WriteBytes(Disk(rel), rel);
    files_.push_back(rel);
  }
  void AddFolder(const std::string& rel) {
    std::error_code ec;
    if (fs::exists(Disk(rel), ec)) return;
    fs::create_directories(Disk(rel));
    folders_.push_back(rel);
  }
  void Rename(const std::string from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(Disk(to), ec)) return;
    fs::rename(Disk(from), Disk(to));
    for (std::vector<std::string>* list : {&files_, &folders_})
      for (std::string& p : *list)
        if (p == from || p.starts_with(from + "/")) p = to + p.substr(from.size());
  }
  void Remove(std::vector<std::string>& list, size_t i) {
    const std::string gone = list[i];
    fs::remove_all(Disk(gone));
    for (std::vector<std::string>* l : {&files_, &folders_})
      std::erase_if(*l,
                    [&](const std::string& p) { return p == gone || p.starts_with(gone + "/"); });
  }

  std::string root_;
  std::mt19937 rng_{20240601};
  std::vector<std::string> folders_{""}; // relative to the root, "" for the root itself
  std::vector<std::string> files_;
};

// The cached mapping, alone and through a batch of folder checks, against the uncached one.
void ExpectSameMapping(const std::string& q) {
  const std::string expected = ResolveDiskPathUncached(q);
  const TDiskKind kind =
      q.find('>') == std::string::npos ? KindOnDisk(expected) : TDiskKind::Missing;
  EXPECT_EQ(ResolveDiskPath(q), expected) << q;
  const TDiskPath plain = FindDiskPath(q);
  EXPECT_EQ(plain.path, expected) << q;
  EXPECT_EQ(plain.kind, kind) << q;
  TFolderBatch batch;
  const TDiskPath batched = FindDiskPath(q, &batch);
  EXPECT_EQ(batched.path, expected) << q;
  EXPECT_EQ(batched.kind, kind) << q;
}

void CheckAll(TTree& tree) {
  for (const std::string& q : tree.Queries())
    ExpectSameMapping(q);
}

TEST(DiskPathMapping, CachedListingsGiveTheAnswersOfFreshOnesWhileTheTreeChanges) {
  moxtest::TempDir t;
  TTree tree(t.Path());
  CheckAll(tree);
  // Changes in quick succession: most land within one tick of the folders' clock, so a folder's
  // times often stay as they were when a listing was made.
  for (int step = 0; step < 150 && !HasFailure(); ++step) {
    tree.Change();
    CheckAll(tree);
  }
  // Listings made once the folders have been still for a while are kept; the first change of
  // each folder after that must still be seen.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  CheckAll(tree);
  for (int step = 0; step < 60 && !HasFailure(); ++step) {
    tree.Change();
    CheckAll(tree);
  }
}

// A folder changed twice within one tick of its clock keeps its times; a listing made between
// the two changes must not be kept. (Kernels that give a folder a finer time once its times were
// read never let that happen, so the rule is checked on its own.)
TEST(DiskPathMapping, ListingsMadeWithinATickOfTheLastChangeAreNotKept) {
  constexpr int64_t s = 1000000000, ms = 1000000;
  const int64_t t = 1700000000 * s + 123 * ms; // a change at a time with a fraction of a second
  struct Case {
    int64_t listedAt, mtime, ctime;
    bool kept;
  } cases[] = {
      {t + 5 * ms, t, t, false},        // listed within the tick of the change
      {t + 900 * ms, t, t, false},      // within the margin
      {t + s + ms, t, t, true},         // well after
      {t + s + ms, t - 5 * s, t, true}, // a modification time set back: the change time counts
      {t + 500 * ms, t - 5 * s, t, false},
      {t - s, t, t, false}, // a folder whose times lie ahead (another clock)
      {1700000002 * s, 1700000000 * s, 1700000000 * s, false}, // whole seconds: three of margin
      {1700000003 * s + ms, 1700000000 * s, 1700000000 * s, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderListingTrusted(c.listedAt, c.mtime, c.ctime), c.kept)
        << c.listedAt << " " << c.mtime << " " << c.ctime;
}

TEST(DiskPathMapping, RelativePathsAreMappedInTheCurrentFolder) {
  moxtest::TempDir a, b;
  moxtest::WriteBytes(a / "Cog/Door.COG", "a");
  moxtest::WriteBytes(b / "COG/door.Cog", "b");
  const fs::path before = fs::current_path();
  for (const moxtest::TempDir* dir : {&a, &b, &a}) {
    fs::current_path(dir->Path());
    for (const char* q : {"cog\\door.cog", "cog/", "./Cog/x.cog", "missing/door.cog"}) {
      ExpectSameMapping(q);
      ExpectSameMapping(std::string("./") + q);
    }
  }
  fs::current_path(before);
}

} // namespace
