// The preview worker without Qt: what it does with each kind of name, its request protocol with
// a fake opener (a request made during the work replaces the waiting one; none is lost), and
// its stop.
#include "windows/pickers/core/PreviewThread.h"

#include "../../../level/FileFixtures.h"
#include "../../../level/ImageFixtures.h"
#include "../../../level/MemoryFile.h"
#include "../../../level/WavFixtures.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/formats/images/DefaultPalette.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace mox {
namespace {

using namespace std::chrono_literals;
using moxtest::TMemoryFile;

// One result as the worker handed it over.
struct TResult {
  uint64_t request = 0;
  std::string what; // "clear", "bitmap WxH", "text ...", "stop sound", "sound N", "error ...",
                    // "model name"
  TIndexedImage image;
};

// Records the results (from the worker thread) and lets the test wait for them.
class TRecorder : public IPreviewResults {
public:
  void ClearPreview(uint64_t r) override { Add(r, "clear"); }
  void ShowBitmap(uint64_t r, TIndexedImage image) override {
    Add(r, "bitmap " + std::to_string(image.Width) + "x" + std::to_string(image.Height),
        std::move(image));
  }
  void ShowText(uint64_t r, std::string text) override { Add(r, "text " + text); }
  void StopSound(uint64_t r) override { Add(r, "stop sound"); }
  void PlaySound(uint64_t r, TWavSound sound) override {
    Add(r, "sound " + std::string(sound.Samples.begin(), sound.Samples.end()));
  }
  void ShowError(uint64_t r, std::string text) override { Add(r, "error " + text); }
  void ShowPictureError(uint64_t r, std::string text) override { Add(r, "refused " + text); }
  void ShowModel(uint64_t r, std::string name) override { Add(r, "model " + name); }
  void Ended() override {
    std::lock_guard<std::mutex> g(lock_);
    ended_ = true;
    changed_.notify_all();
  }

  // Waits (at most ten seconds) until the last result is of that request and is `last`.
  bool WaitFor(uint64_t request, const std::string& last) {
    std::unique_lock<std::mutex> lk(lock_);
    return changed_.wait_for(lk, 10s, [&] {
      return !results_.empty() && results_.back().request == request &&
             results_.back().what.rfind(last, 0) == 0;
    });
  }
  bool WaitEnded() {
    std::unique_lock<std::mutex> lk(lock_);
    return changed_.wait_for(lk, 10s, [&] { return ended_; });
  }
  // What came for that request, in order.
  std::vector<std::string> Of(uint64_t request) {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<std::string> out;
    for (const TResult& r : results_)
      if (r.request == request) out.push_back(r.what);
    return out;
  }
  std::vector<TResult> All() {
    std::lock_guard<std::mutex> g(lock_);
    return results_;
  }

private:
  void Add(uint64_t r, std::string what, TIndexedImage image = {}) {
    std::lock_guard<std::mutex> g(lock_);
    results_.push_back({r, std::move(what), std::move(image)});
    changed_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<TResult> results_;
  bool ended_ = false;
};

// The files the fake opener knows, by name; it counts the names it was asked for, and holds
// every opening while it is closed.
class TFakeFiles {
public:
  TPreviewOpener Opener() {
    return [this](const std::string& name) -> std::unique_ptr<TFile> {
      std::unique_lock<std::mutex> lk(lock_);
      asked_.push_back(name);
      changed_.notify_all();
      changed_.wait(lk, [this] { return open_; });
      if (name == "thrown.mat") throw EInOutError("Can't find file anywhere: " + name);
      if (name == "odd.cog") throw 42;
      const auto it = files_.find(name);
      if (it == files_.end()) return nullptr;
      return std::make_unique<TMemoryFile>(it->second, name);
    };
  }
  void Put(const std::string& name, std::string bytes) {
    std::lock_guard<std::mutex> g(lock_);
    files_[name] = std::move(bytes);
  }
  void Close() {
    std::lock_guard<std::mutex> g(lock_);
    open_ = false;
  }
  void Open() {
    std::lock_guard<std::mutex> g(lock_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits until n names were asked for.
  bool WaitAsked(size_t n) {
    std::unique_lock<std::mutex> lk(lock_);
    return changed_.wait_for(lk, 10s, [&] { return asked_.size() >= n; });
  }
  std::vector<std::string> Asked() {
    std::lock_guard<std::mutex> g(lock_);
    return asked_;
  }

private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> asked_;
  bool open_ = true;
};

TEST(PreviewThreadTest, TheExtensionAfterTheContainerJoinChoosesThePreview) {
  const struct {
    const char* name;
    TPreviewKind kind;
  } cases[] = {
      {"ky.3do", TPreviewKind::Model},
      {"c:\\jk\\res2.gob>mat\\Wall.Mat", TPreviewKind::MAT},
      {"x.gob>a.PCX", TPreviewKind::PCX},
      {"door.COG", TPreviewKind::Text},
      {"smoke.par", TPreviewKind::Text},
      {"dot.spr", TPreviewKind::Text},
      {"guard.ai", TPreviewKind::Text},
      {"guard.AI0", TPreviewKind::Text},
      {"guard.ai2", TPreviewKind::Text},
      {"ky.snd", TPreviewKind::Text},
      {"ky.pup", TPreviewKind::Text},
      {"voice\\hello.wav", TPreviewKind::Wav},
      {"walk.key", TPreviewKind::None},
      {"notes.txt", TPreviewKind::None},
      {"noext", TPreviewKind::None},
      // The dot of a folder or of the container is no extension of the name.
      {"old.mat\\readme", TPreviewKind::None},
      {"res2.gob>readme", TPreviewKind::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PreviewKindOf(c.name), c.kind) << c.name;
}

TEST(PreviewThreadTest, TextIsCutAt4000BytesAndAtAZeroByte) {
  std::string cog(10000, 'a');
  for (size_t i = 0; i < cog.size(); i += 100)
    cog[i] = '\n';
  TMemoryFile big(cog);
  big.Fseek(123);
  EXPECT_EQ(ReadPreviewText(big), cog.substr(0, 4000));
  TMemoryFile small("short");
  EXPECT_EQ(ReadPreviewText(small), "short");
  TMemoryFile zero(std::string("up to\0beyond", 12));
  EXPECT_EQ(ReadPreviewText(zero), "up to");
  TMemoryFile empty("");
  EXPECT_EQ(ReadPreviewText(empty), "");
}

TEST(PreviewThreadTest, EachKindGivesItsResult) {
  TFakeFiles files;
  std::string cog(10000, 'x');
  cog[0] = 'A';
  files.Put("door.cog", cog);
  files.Put("wall.mat", moxtest::MakeTextureMat(8, 4, 1, 5));
  files.Put("bad.mat", "not a mat at all");
  std::string deep = moxtest::MakeTextureMat(8, 4, 1, 5);
  moxtest::SetU32(deep, 24, 16);
  files.Put("deep.mat", deep);
  files.Put("sky.pcx", moxtest::MakePcx(2, 1, 2, "\x03\x04", 12));
  files.Put("door.wav", moxtest::MakeWav("abc"));
  files.Put("comp.wav",
            moxtest::RiffWave(moxtest::RiffChunk("fmt ", moxtest::WavFormat(2, 1, 8000, 4)) +
                              moxtest::RiffChunk("data", "z")));
  TRecorder rec;
  TPreviewThread thread(rec, files.Opener());
  TPalette palette{};
  palette[5 * 3] = 10;
  palette[5 * 3 + 1] = 20;
  palette[5 * 3 + 2] = 30;
  thread.SetPalette(palette);

  auto run = [&](const std::string& name, const std::string& last) {
    const uint64_t r = thread.Preview(name);
    EXPECT_TRUE(rec.WaitFor(r, last)) << name;
    return rec.Of(r);
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(run("door.cog", "text"), V{"text A" + std::string(3999, 'x')});
  EXPECT_EQ(run("wall.mat", "bitmap"), V{"bitmap 8x4"});
  // The MAT is coloured with the palette set.
  const TIndexedImage image = rec.All().back().image;
  EXPECT_EQ(image.Pixel(7, 3), 5);
  EXPECT_EQ(image.Pal[5].Red, 10);
  EXPECT_EQ(image.Pal[5].Green, 20);
  EXPECT_EQ(image.Pal[5].Blue, 30);
  // A PCX has its own palette: entry 4 is (4, 2, 251).
  EXPECT_EQ(run("sky.pcx", "bitmap"), V{"bitmap 2x1"});
  EXPECT_EQ(rec.All().back().image.Pal[4].Blue, 251);
  // A WAV stops the sound playing first, then plays; the preview is cleared.
  EXPECT_EQ(run("door.wav", "clear"), (V{"stop sound", "sound abc", "clear"}));
  EXPECT_EQ(run("comp.wav", "error"),
            (V{"stop sound", "error Exception in thread: Cannot play WAV format 2: only PCM "
                             "sounds are played"}));
  // A model is the GUI thread's to read.
  EXPECT_EQ(run("ky.3do", "model"), V{"model ky.3do"});
  EXPECT_EQ(run("walk.key", "clear"), V{"clear"});
  // A picture that cannot be decoded gives its message in the picture's place, then the error;
  // where the search came back empty or failed, the preview is cleared before the error.
  EXPECT_EQ(run("bad.mat", "error"),
            (V{"refused Not a MAT file", "error Exception in thread: Not a MAT file"}));
  const std::string deepError =
      "Unsupported MAT file: 16 bits per pixel (only 8-bit materials can be read)";
  EXPECT_EQ(run("deep.mat", "error"),
            (V{"refused " + deepError, "error Exception in thread: " + deepError}));
  EXPECT_EQ(run("gone.pcx", "error"),
            (V{"clear", "error Exception in thread: gone.pcx not found"}));
  EXPECT_EQ(run("thrown.mat", "error"),
            (V{"clear", "error Exception in thread: Can't find file anywhere: thrown.mat"}));
  // Something thrown that is no exception is named by its type.
  EXPECT_EQ(run("odd.cog", "error"), (V{"clear", "error Exception in thread: int"}));
  // The models and the unknown names opened nothing.
  for (const std::string& asked : files.Asked())
    EXPECT_TRUE(asked != "ky.3do" && asked != "walk.key") << asked;
}

TEST(PreviewThreadTest, RequestsDuringTheWorkGiveOneResultTheLast) {
  TFakeFiles files;
  for (int i = 0; i < 50; ++i)
    files.Put("c" + std::to_string(i) + ".cog", "text " + std::to_string(i));
  TRecorder rec;
  TPreviewThread thread(rec, files.Opener());
  // The first request is held in the opener while 49 more are made.
  files.Close();
  const uint64_t first = thread.Preview("c0.cog");
  ASSERT_TRUE(files.WaitAsked(1));
  uint64_t last = 0;
  for (int i = 1; i < 50; ++i)
    last = thread.Preview("c" + std::to_string(i) + ".cog");
  files.Open();
  ASSERT_TRUE(rec.WaitFor(last, "text"));
  // The worker opened the first and the last; the first's result has a number that is no longer
  // the latest, and the last's is the only other result.
  EXPECT_EQ(files.Asked(), (std::vector<std::string>{"c0.cog", "c49.cog"}));
  std::vector<std::string> latest;
  for (const TResult& r : rec.All())
    if (r.request == last) latest.push_back(r.what);
  EXPECT_EQ(latest, std::vector<std::string>{"text text 49"});
  EXPECT_EQ(rec.Of(first), std::vector<std::string>{"text text 0"});
  EXPECT_GT(last, first);
}

TEST(PreviewThreadTest, NoRequestIsLostAndTheFirstResultIsTheClearing) {
  TFakeFiles files;
  files.Put("a.cog", "a");
  TRecorder rec;
  TPreviewThread thread(rec, files.Opener());
  // Requests made in quick turns, each waited for: every one is answered, whether the worker
  // was waiting already or had not yet started to wait.
  for (int i = 0; i < 300; ++i) {
    const uint64_t r = thread.Preview(i % 2 ? "a.cog" : "x.key");
    ASSERT_TRUE(rec.WaitFor(r, i % 2 ? "text a" : "clear")) << i;
  }
  const std::vector<TResult> all = rec.All();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().request, 0u);
  EXPECT_EQ(all.front().what, "clear");
}

TEST(PreviewThreadTest, StopEndsTheWorkerAfterTheWorkInHandWithoutWaiting) {
  TFakeFiles files;
  files.Put("a.cog", "a");
  TRecorder rec;
  auto thread = std::make_unique<TPreviewThread>(rec, files.Opener());
  files.Close();
  const uint64_t r = thread->Preview("a.cog");
  ASSERT_TRUE(files.WaitAsked(1));
  // Terminate returns while the worker is still held in its work.
  thread->Terminate();
  EXPECT_FALSE(thread->Finished());
  thread->Preview("a.cog");
  files.Open();
  ASSERT_TRUE(rec.WaitEnded());
  EXPECT_TRUE(thread->Finished());
  thread->Join();
  // The work in hand was finished; the request after the stop was not taken.
  EXPECT_EQ(rec.Of(r), std::vector<std::string>{"text a"});
  EXPECT_EQ(files.Asked().size(), 1u);
  thread.reset();

  // A worker that waits for requests ends at once; its destructor stops and joins it.
  TRecorder idle;
  { TPreviewThread waiting(idle, files.Opener()); }
  EXPECT_TRUE(idle.WaitEnded());
}

TEST(PreviewThreadTest, SetCMPTakesTheColormapsPaletteOrTheDefault) {
  // Without a game or a project, the colormap is nowhere: the default palette colours the MAT.
  TFakeFiles files;
  files.Put("wall.mat", moxtest::MakeTextureMat(1, 1, 1, 31));
  TRecorder rec;
  TPreviewThread thread(rec, files.Opener());
  thread.SetCMP("nowhere.cmp");
  const uint64_t r = thread.Preview("wall.mat");
  ASSERT_TRUE(rec.WaitFor(r, "bitmap"));
  const TPalette& def = DefaultPalette();
  const TIndexedImage image = rec.All().back().image;
  EXPECT_EQ(image.Pal[31].Red, def[31 * 3]);
  EXPECT_EQ(image.Pal[31].Blue, def[31 * 3 + 2]);
  ResetMessages();
}

} // namespace
} // namespace mox
