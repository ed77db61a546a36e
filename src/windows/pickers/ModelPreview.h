#pragma once
// The model preview of the resource picker's template and 3DO picks: a 3D back-end on the
// picker's panel showing one scratch thing that holds the previewed model, turned by the picker's
// scroll bars. The state lives for the run: the thing and the last angles are kept between picks,
// the back-end only while a template or model pick is open. GUI thread only.

#include "level/model/Thing.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace mox {

class IPreviewControl;
class T3DO;
class TPreviewRender;

// Makes the model preview's back-end on the panel's control (not yet initialized).
using TModelRendererFactory =
    std::function<std::unique_ptr<TPreviewRender>(IPreviewControl& panel)>;

class TModelPreview {
public:
  // The back-end is the textured preview's (drawing with OpenGL offscreen) unless the factory
  // says otherwise.
  explicit TModelPreview(TModelRendererFactory factory = {});
  ~TModelPreview();
  TModelPreview(const TModelPreview&) = delete;
  TModelPreview& operator=(const TModelPreview&) = delete;

  // Previewer := a back-end made on the panel (which must outlive it), initialized; raises when
  // it cannot start, and then there is none.
  void Create3DOPreviewer(QWidget& panel);
  // Releases the previewed model and frees the back-end; Enabled := false.
  void Free3DOPreviewer();
  // The check box "Show 3DO Preview".
  void Set3DOPreviewEnabled(bool on) { Enabled = on; }
  // Keeps the angles; with a back-end the model is turned to them and drawn.
  void Set3DOPreviewAngles(double P, double Y);
  // Only when Enabled and a back-end exists: the model read from its file (geoset 0, outside the
  // model cache) goes to PreviewThing, turned by YAW 180, framed by the view and turned to the
  // last angles. A model that cannot be opened raises, and the model shown before stays; a
  // damaged one raises E3DODamaged with the panel cleared.
  void Preview3DO(const std::string& name);

  TPreviewRender* Previewer() const { return previewer_.get(); }
  // The model PreviewThing holds, or none.
  const T3DO* Model() const { return model_.get(); }

  bool Enabled = false;
  TThing PreviewThing;
  double PreviewPitch = 0.0;
  double PreviewYaw = 0.0;

private:
  class TPanel;
  TModelRendererFactory factory_;
  std::unique_ptr<TPanel> panel_;
  std::unique_ptr<TPreviewRender> previewer_;
  std::unique_ptr<T3DO> model_;
};

} // namespace mox
