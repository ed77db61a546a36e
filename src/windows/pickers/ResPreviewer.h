#pragma once
// The resource picker's previews in the running editor: while the picker is shown a preview
// thread (TPreviewThread) reads the picked file, and its results come to the GUI thread as
// queued calls, where they change the picker's image, details label and text box, play the
// sound or show the model. A result whose request is no longer the latest is dropped, and
// nothing on the GUI thread waits for the worker: a stopped worker finishes its work in hand
// and is joined once it has ended (or when this object goes, at the program's end).

#include "windows/pickers/ModelPreview.h"
#include "windows/pickers/ResPreview.h"
#include "windows/pickers/core/PreviewThread.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace mox {

class IWavePlayer;

class TResPreviewer : public QObject, public IResPreview, private IPreviewResults {
public:
  // Sounds play on the player; the model preview's back-end comes from the factory (the
  // textured preview's by default).
  explicit TResPreviewer(std::unique_ptr<IWavePlayer> player, TModelRendererFactory models = {});
  ~TResPreviewer() override;

  void Start(QLabel* image, QLabel* details, QPlainTextEdit* memo) override;
  void Stop() override;
  void Preview(const std::string& name) override;
  void SetCMP(const std::string& name) override;
  void CreateModelPreviewer(QWidget* panel) override;
  void FreeModelPreviewer() override;
  void SetModelPreviewEnabled(bool on) override;
  void SetModelPreviewAngles(double pitch, double yaw) override;

  // Whether a preview thread runs (between Start and Stop).
  bool Running() const { return thread_ != nullptr; }
  // The stopped threads not yet joined.
  int StoppingThreads() const { return static_cast<int>(stopping_.size()); }
  TModelPreview& Models() { return models_; }

  // The largest picture shown at its own size; a larger one is shown scaled down to it.
  static constexpr int kMaxShownSize = 256;

private:
  // The steps on the GUI thread.
  void ClearPreview();
  void ShowBitmap(const QImage& bitmap);
  void ShowText(const QString& text);
  void ShowError(const std::string& text);
  void ShowPictureError(const QString& text);
  void ShowModel(const std::string& name);

  // The worker's results (worker thread): each step is queued for the GUI thread.
  void ClearPreview(uint64_t request) override;
  void ShowBitmap(uint64_t request, TIndexedImage image) override;
  void ShowText(uint64_t request, std::string text) override;
  void StopSound(uint64_t request) override;
  void PlaySound(uint64_t request, TWavSound sound) override;
  void ShowError(uint64_t request, std::string text) override;
  void ShowPictureError(uint64_t request, std::string text) override;
  void ShowModel(uint64_t request, std::string name) override;
  void Ended() override;

  // Queues step for the GUI thread, where it runs only while the preview is shown and the
  // request is the latest (0, the worker's first clearing, only before any request).
  void Post(uint64_t request, std::function<void()> step);
  // Joins and frees the stopped threads that have ended.
  void Reap();

  std::unique_ptr<IWavePlayer> player_;
  TModelPreview models_;
  QPointer<QLabel> image_;
  QPointer<QLabel> details_;
  QPointer<QPlainTextEdit> memo_;
  std::unique_ptr<TPreviewThread> thread_;
  std::vector<std::unique_ptr<TPreviewThread>> stopping_;
  // The number of the latest request; GUI thread only.
  uint64_t latest_ = 0;
};

} // namespace mox
