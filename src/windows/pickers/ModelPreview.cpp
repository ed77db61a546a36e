#include "windows/pickers/ModelPreview.h"

#include "editor/render/SFTCanvas.h"
#include "level/formats/resources/Model3DO.h"
#include "level/resources/Settings.h"
#include "platform/rm/qt/RMQtHost.h"
#include "preview/core/D3DRenderer.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace mox {

// The picker's panel as the back-end's control: its size when the back-end was made, and the
// frames the back-end finishes, which the panel paints until the next one.
class TModelPreview::TPanel : public QObject, public IPreviewControl {
public:
  explicit TPanel(QWidget& panel)
      : panel_(&panel), width_(std::max(panel.width(), panel.minimumWidth())),
        height_(std::max(panel.height(), panel.minimumHeight())) {
    panel.installEventFilter(this);
  }
  ~TPanel() override {
    if (panel_) {
      panel_->removeEventFilter(this);
      panel_->update();
    }
  }

  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  TSFTCanvas& Canvas() override { return canvas_; }
  // The textured back-end draws with OpenGL offscreen; its frames show on the panel.
  std::unique_ptr<IRMHost> CreateRMHost(int width, int height) override {
    return CreateRMQtHost(width, height, [this](const QImage& frame) { ShowFrame(frame); });
  }

  void ShowFrame(const QImage& frame) {
    frame_ = frame;
    if (panel_) panel_->update();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == panel_ && event->type() == QEvent::Paint && !frame_.isNull()) {
      QPainter painter(panel_);
      painter.fillRect(panel_->rect(), Qt::black);
      painter.drawImage(0, 0, frame_);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QPointer<QWidget> panel_;
  int width_, height_;
  TNullCanvas canvas_; // the model preview draws nothing in 2D
  QImage frame_;
};

TModelPreview::TModelPreview(TModelRendererFactory factory)
    : factory_(factory ? std::move(factory) : [](IPreviewControl& panel) {
        return std::unique_ptr<TPreviewRender>(TD3DRenderer::CreateOnPanel(panel));
      }) {}

TModelPreview::~TModelPreview() {
  Free3DOPreviewer();
}

void TModelPreview::Create3DOPreviewer(QWidget& panel) {
  Free3DOPreviewer();
  auto control = std::make_unique<TPanel>(panel);
  std::unique_ptr<TPreviewRender> renderer = factory_(*control);
  renderer->Initialize();
  panel_ = std::move(control);
  previewer_ = std::move(renderer);
}

void TModelPreview::Free3DOPreviewer() {
  previewer_.reset();
  panel_.reset();
  PreviewThing.a3DO = nullptr;
  model_.reset();
  Enabled = false;
}

void TModelPreview::Set3DOPreviewAngles(double P, double Y) {
  PreviewPitch = P;
  PreviewYaw = Y;
  if (!previewer_) return;
  previewer_->SetPCHYAW(P, Y);
  previewer_->Redraw();
}

void TModelPreview::Preview3DO(const std::string& name) {
  if (!Enabled || !previewer_) return;
  // Read first: a model that cannot be opened leaves the one shown; a damaged one (which the
  // reader has reported) leaves the panel empty, so that nothing passes for the damaged model.
  std::unique_ptr<T3DO> model;
  try {
    model = T3DO::CreateFromFile(name, 0);
  } catch (const E3DODamaged&) {
    PreviewThing.a3DO = nullptr;
    model_.reset();
    previewer_->ClearThings();
    previewer_->Redraw();
    throw;
  }
  PreviewThing.a3DO = model.get();
  model_ = std::move(model);
  PreviewThing.PCH = 0.0;
  PreviewThing.YAW = 180.0;
  PreviewThing.ROL = 0.0;
  previewer_->SetGamma(P3Gamma);
  previewer_->ClearThings();
  previewer_->AddThing(&PreviewThing);
  previewer_->SetViewToThing(&PreviewThing);
  Set3DOPreviewAngles(PreviewPitch, PreviewYaw);
  previewer_->Redraw();
}

} // namespace mox
