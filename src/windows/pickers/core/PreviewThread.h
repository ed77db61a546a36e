#pragma once
// The resource picker's background preview, without Qt: TPreviewThread reads and decodes the
// file the user picked on a thread of its own (searching the game's containers, decoding a MAT
// or PCX picture, reading the start of a text, reading a WAV sound) and hands each result, as a
// value tagged with its request's number, to an IPreviewResults, which takes it to the GUI
// thread. Requests are not queued: one that comes while another is worked on replaces the
// waiting one, and only the latest is previewed next.

#include "level/formats/images/IndexedImage.h"
#include "level/formats/resources/WavSound.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace mox {

class TFile;

// How a name is previewed, by the upper-cased extension of its file name (a name inside a
// container counts after its ">").
enum class TPreviewKind {
  None,  // any other extension: the preview is cleared
  Model, // .3DO: the GUI thread shows the model
  MAT,   // a picture with the preview's palette
  PCX,   // a picture with its own palette
  Text,  // .COG, .PAR, .SPR, .AI, .AI0, .AI2, .SND, .PUP: the start of the text
  Wav,   // the sound is played
};
TPreviewKind PreviewKindOf(const std::string& name);

// The most of a text file that is shown.
inline constexpr int32_t kPreviewTextLimit = 4000;
// The first min(size, 4000) bytes of the file, up to the first zero byte.
std::string ReadPreviewText(TFile& f);

// The worker's results, called on the worker thread; each takes its request's number (0 for the
// clearing at the worker's start). An implementation must not wait for the GUI thread.
class IPreviewResults {
public:
  virtual ~IPreviewResults() = default;
  virtual void ClearPreview(uint64_t request) = 0;
  virtual void ShowBitmap(uint64_t request, TIndexedImage image) = 0;
  virtual void ShowText(uint64_t request, std::string text) = 0;
  // The sound playing is stopped (a WAV preview starts so).
  virtual void StopSound(uint64_t request) = 0;
  // A sound to play.
  virtual void PlaySound(uint64_t request, TWavSound sound) = 0;
  // "Exception in thread: " and the failure's message.
  virtual void ShowError(uint64_t request, std::string text) = 0;
  // A MAT or PCX that was found but cannot be decoded: the reader's message, to show in place
  // of the picture (ShowError follows).
  virtual void ShowPictureError(uint64_t request, std::string text) = 0;
  // The name of a model for the GUI thread to read and show.
  virtual void ShowModel(uint64_t request, std::string name) = 0;
  // The worker left its loop; nothing more comes from it.
  virtual void Ended() {}
};

// How the worker opens a file by its name: the game-resource search by default.
using TPreviewOpener = std::function<std::unique_ptr<TFile>(const std::string& name)>;

class TPreviewThread {
public:
  // Starts the worker, which first asks for ClearPreview and then waits for a request. The
  // results object must outlive the worker (until Join).
  explicit TPreviewThread(IPreviewResults& results, TPreviewOpener open = {});
  // Terminate, then Join.
  ~TPreviewThread();
  TPreviewThread(const TPreviewThread&) = delete;
  TPreviewThread& operator=(const TPreviewThread&) = delete;

  // Asks for a preview of name and wakes the worker; returns the request's number. Numbers rise
  // over every worker of the run, so a result of a stopped worker never passes for a newer one.
  uint64_t Preview(const std::string& name);
  // The palette of the colormap (the default palette when it cannot be read) colours the MAT
  // previews that start from now on.
  void SetCMP(const std::string& name);
  void SetPalette(const TPalette& palette);
  // Tells the worker to leave its loop after the work in hand and wakes it; does not wait.
  void Terminate();
  // Whether the worker has left its loop.
  bool Finished() const;
  // Waits for the worker to end (at once when Finished).
  void Join();

private:
  void Execute();
  // One request, with every failure turned into ShowError.
  void Work(uint64_t request, const std::string& name);

  IPreviewResults& results_;
  TPreviewOpener open_;
  // Shared with the worker, under lock_.
  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool pending_ = false;
  bool terminated_ = false;
  bool finished_ = false;
  std::string requestName_;
  uint64_t request_ = 0;
  TPalette palette_{};
  std::thread thread_;
};

} // namespace mox
