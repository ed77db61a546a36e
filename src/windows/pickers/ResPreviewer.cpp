#include "windows/pickers/ResPreviewer.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "platform/IndexedQImage.h"
#include "platform/QtText.h"
#include "platform/WavePlayer.h"

#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPlainTextEdit>

#include <exception>
#include <utility>

namespace mox {

TResPreviewer::TResPreviewer(std::unique_ptr<IWavePlayer> player, TModelRendererFactory models)
    : player_(std::move(player)), models_(std::move(models)) {}

TResPreviewer::~TResPreviewer() {
  Stop();
  // At the program's end the stopped workers finish the file in hand; none waits for this
  // thread, so this wait ends.
  for (auto& t : stopping_)
    t->Join();
  stopping_.clear();
}

// ---- the picker's calls ----

void TResPreviewer::Start(QLabel* image, QLabel* details, QPlainTextEdit* memo) {
  if (thread_) Stop();
  Reap();
  image_ = image;
  details_ = details;
  memo_ = memo;
  latest_ = 0;
  thread_ = std::make_unique<TPreviewThread>(static_cast<IPreviewResults&>(*this));
  thread_->SetCMP("dflt.cmp");
}

void TResPreviewer::Stop() {
  if (player_) player_->Stop();
  if (thread_) {
    thread_->Terminate();
    stopping_.push_back(std::move(thread_));
  }
  Reap();
}

void TResPreviewer::Preview(const std::string& name) {
  if (thread_) latest_ = thread_->Preview(name);
}

void TResPreviewer::SetCMP(const std::string& name) {
  if (thread_) thread_->SetCMP(name);
}

void TResPreviewer::CreateModelPreviewer(QWidget* panel) {
  if (panel) models_.Create3DOPreviewer(*panel);
}

void TResPreviewer::FreeModelPreviewer() {
  models_.Free3DOPreviewer();
}

void TResPreviewer::SetModelPreviewEnabled(bool on) {
  models_.Set3DOPreviewEnabled(on);
}

void TResPreviewer::SetModelPreviewAngles(double pitch, double yaw) {
  models_.Set3DOPreviewAngles(pitch, yaw);
}

// ---- the steps on the GUI thread ----

void TResPreviewer::ClearPreview() {
  if (image_) image_->hide();
  if (memo_) memo_->hide();
  if (details_) details_->clear();
}

void TResPreviewer::ShowBitmap(const QImage& bitmap) {
  if (details_) {
    details_->setText(ToQString(Format("Width %d height %d", bitmap.width(), bitmap.height())));
    details_->show();
  }
  if (memo_) memo_->hide();
  if (!image_) return;
  QPixmap shown = QPixmap::fromImage(bitmap);
  if (shown.width() > kMaxShownSize || shown.height() > kMaxShownSize)
    shown = shown.scaled(kMaxShownSize, kMaxShownSize, Qt::KeepAspectRatio);
  image_->setPixmap(shown);
  image_->show();
}

void TResPreviewer::ShowText(const QString& text) {
  if (image_) image_->hide();
  if (details_) details_->hide();
  if (memo_) {
    memo_->setPlainText(text);
    memo_->show();
  }
}

void TResPreviewer::ShowError(const std::string& text) {
  // A line in the Messages window, without a message box and without bringing the window up
  // over the picker: clicking through a list of damaged files goes on undisturbed.
  PanMessage(mkInfo, text);
}

void TResPreviewer::ShowPictureError(const QString& text) {
  // The picture that was shown does not pass for the one refused: the message takes its place.
  if (image_) image_->hide();
  if (memo_) memo_->hide();
  if (details_) {
    details_->setText(text);
    details_->show();
  }
}

void TResPreviewer::ShowModel(const std::string& name) {
  // Reading or showing the model must not raise out of the event loop.
  try {
    models_.Preview3DO(name);
  } catch (const std::exception& e) {
    ShowError(std::string("Exception in thread: ") + e.what());
  } catch (...) {
    ShowError("Exception in thread: unknown exception");
  }
}

// ---- the worker's results ----

void TResPreviewer::Post(uint64_t request, std::function<void()> step) {
  QMetaObject::invokeMethod(
      this,
      [this, request, step = std::move(step)] {
        if (thread_ && request == latest_) step();
      },
      Qt::QueuedConnection);
}

void TResPreviewer::ClearPreview(uint64_t request) {
  Post(request, [this] { ClearPreview(); });
}

void TResPreviewer::ShowBitmap(uint64_t request, TIndexedImage image) {
  // The picture is made here, on the worker; QPixmap waits for the GUI thread.
  QImage bitmap = ToQImage(image);
  Post(request, [this, bitmap = std::move(bitmap)] { ShowBitmap(bitmap); });
}

void TResPreviewer::ShowText(uint64_t request, std::string text) {
  QString shown = ToQString(text);
  Post(request, [this, shown = std::move(shown)] { ShowText(shown); });
}

void TResPreviewer::StopSound(uint64_t request) {
  Post(request, [this] {
    if (player_) player_->Stop();
  });
}

void TResPreviewer::PlaySound(uint64_t request, TWavSound sound) {
  auto shared = std::make_shared<TWavSound>(std::move(sound));
  Post(request, [this, shared] {
    if (player_) player_->Play(*shared);
  });
}

void TResPreviewer::ShowError(uint64_t request, std::string text) {
  Post(request, [this, text = std::move(text)] { ShowError(text); });
}

void TResPreviewer::ShowPictureError(uint64_t request, std::string text) {
  QString shown = ToQString(text);
  Post(request, [this, shown = std::move(shown)] { ShowPictureError(shown); });
}

void TResPreviewer::ShowModel(uint64_t request, std::string name) {
  Post(request, [this, name = std::move(name)] { ShowModel(name); });
}

void TResPreviewer::Ended() {
  QMetaObject::invokeMethod(
      this, [this] { Reap(); }, Qt::QueuedConnection);
}

void TResPreviewer::Reap() {
  for (auto it = stopping_.begin(); it != stopping_.end();) {
    if ((*it)->Finished()) {
      (*it)->Join();
      it = stopping_.erase(it);
    } else {
      ++it;
    }
  }
}

} // namespace mox
