#include "windows/pickers/core/PreviewThread.h"

#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/formats/images/Colormap.h"
#include "level/formats/images/MatImage.h"
#include "level/formats/images/PcxImage.h"
#include "level/resources/ResourceSearch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>
#include <utility>

namespace mox {

namespace {

// The request numbers of every worker of the run.
std::atomic<uint64_t> lastRequest{0};

// The name of the class of the exception being handled, for one that is no std::exception.
std::string CurrentExceptionClass() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) return "unknown exception";
  int status = 0;
  char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : type->name();
  std::free(name);
  return result;
}

} // namespace

TPreviewKind PreviewKindOf(const std::string& name) {
  const std::string ext = UpperCase(ExtractFileExtEx(name));
  if (ext == ".3DO") return TPreviewKind::Model;
  if (ext == ".MAT") return TPreviewKind::MAT;
  if (ext == ".PCX") return TPreviewKind::PCX;
  if (ext == ".WAV") return TPreviewKind::Wav;
  for (const char* text : {".COG", ".PAR", ".SPR", ".AI", ".AI0", ".AI2", ".SND", ".PUP"})
    if (ext == text) return TPreviewKind::Text;
  return TPreviewKind::None;
}

std::string ReadPreviewText(TFile& f) {
  const int32_t n = std::min(f.Fsize(), kPreviewTextLimit);
  std::string text(static_cast<size_t>(std::max(n, 0)), '\0');
  f.Fseek(0);
  const int32_t got = n > 0 ? f.Fread(text.data(), n) : 0;
  text.resize(static_cast<size_t>(std::max(got, 0)));
  // The text ends at its first zero byte, as a zero-terminated buffer would.
  text.resize(std::strlen(text.c_str()));
  return text;
}

TPreviewThread::TPreviewThread(IPreviewResults& results, TPreviewOpener open)
    : results_(results), open_(open ? std::move(open) : TPreviewOpener(OpenGameFile)) {
  thread_ = std::thread([this] { Execute(); });
}

TPreviewThread::~TPreviewThread() {
  Terminate();
  Join();
}

uint64_t TPreviewThread::Preview(const std::string& name) {
  const uint64_t request = ++lastRequest;
  {
    std::lock_guard<std::mutex> g(lock_);
    requestName_ = name;
    request_ = request;
    pending_ = true;
  }
  wake_.notify_one();
  return request;
}

void TPreviewThread::SetCMP(const std::string& name) {
  TPalette palette{};
  LoadCMPPalette(name, palette);
  SetPalette(palette);
}

void TPreviewThread::SetPalette(const TPalette& palette) {
  std::lock_guard<std::mutex> g(lock_);
  palette_ = palette;
}

void TPreviewThread::Terminate() {
  {
    std::lock_guard<std::mutex> g(lock_);
    terminated_ = true;
  }
  wake_.notify_one();
}

bool TPreviewThread::Finished() const {
  std::lock_guard<std::mutex> g(lock_);
  return finished_;
}

void TPreviewThread::Join() {
  if (thread_.joinable()) thread_.join();
}

void TPreviewThread::Execute() {
  results_.ClearPreview(0);
  std::unique_lock<std::mutex> lk(lock_);
  while (!terminated_) {
    if (pending_) {
      // The name and its number are taken in one step with the flag cleared, so a request
      // made during the work sets it again and is previewed next.
      pending_ = false;
      const std::string name = requestName_;
      const uint64_t request = request_;
      lk.unlock();
      Work(request, name);
      lk.lock();
      continue;
    }
    // Checked under the lock before waiting, so a request made just before is not lost.
    wake_.wait(lk, [this] { return pending_ || terminated_; });
  }
  finished_ = true;
  lk.unlock();
  results_.Ended();
}

void TPreviewThread::Work(uint64_t request, const std::string& name) {
  // Opens the file; where the search comes back empty the preview is cleared first.
  auto open = [&]() -> std::unique_ptr<TFile> {
    std::unique_ptr<TFile> f;
    try {
      f = open_(name);
    } catch (...) {
      results_.ClearPreview(request);
      throw;
    }
    if (!f) {
      results_.ClearPreview(request);
      throw EMoxError(name + " not found");
    }
    return f;
  };
  // Decodes a picture of the file opened; a picture refused by its reader is shown as the
  // reader's message in the picture's place before the error.
  auto decode = [&](auto make) -> TIndexedImage {
    std::unique_ptr<TFile> f = open();
    try {
      return make(std::move(f));
    } catch (const std::exception& e) {
      results_.ShowPictureError(request, e.what());
      throw;
    }
  };
  try {
    switch (PreviewKindOf(name)) {
    case TPreviewKind::Model:
      results_.ShowModel(request, name);
      break;
    case TPreviewKind::MAT: {
      TPalette palette;
      {
        std::lock_guard<std::mutex> g(lock_);
        palette = palette_;
      }
      results_.ShowBitmap(request, decode([&palette](std::unique_ptr<TFile> f) {
                            TMAT mat(std::move(f));
                            mat.SetPal(palette);
                            return mat.GetBitmap();
                          }));
      break;
    }
    case TPreviewKind::PCX:
      results_.ShowBitmap(request, decode([](std::unique_ptr<TFile> f) {
                            TPCX pcx(std::move(f));
                            return pcx.GetBitmap();
                          }));
      break;
    case TPreviewKind::Text: {
      auto f = open();
      std::string text = ReadPreviewText(*f);
      f->FClose();
      results_.ShowText(request, std::move(text));
      break;
    }
    case TPreviewKind::Wav: {
      results_.StopSound(request);
      auto f = open();
      TWavSound sound = ReadWav(*f);
      f->FClose();
      results_.PlaySound(request, std::move(sound));
      results_.ClearPreview(request);
      break;
    }
    case TPreviewKind::None:
      results_.ClearPreview(request);
      break;
    }
  } catch (const std::exception& e) {
    results_.ShowError(request, std::string("Exception in thread: ") + e.what());
  } catch (...) {
    results_.ShowError(request, "Exception in thread: " + CurrentExceptionClass());
  }
}

} // namespace mox
