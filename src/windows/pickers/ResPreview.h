#pragma once
// The previews of the resource picker as the picker calls them: the background preview of the
// picked file (image, text, sound) while the dialog is shown, and the model preview of template
// and 3DO picks. The picker works without one; the previews install theirs on it.

#include <string>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace mox {

class IResPreview {
public:
  virtual ~IResPreview() = default;
  // The dialog is shown: previews go to the picker's image, details label and text box (not
  // owned) until Stop.
  virtual void Start(QLabel* image, QLabel* details, QPlainTextEdit* memo) = 0;
  // The dialog is hidden.
  virtual void Stop() = 0;
  // The user picked a name (a file name, or a template's model): show it.
  virtual void Preview(const std::string& name) = 0;
  // The colormap that colours material previews.
  virtual void SetCMP(const std::string& name) = 0;

  // The model preview of a template or 3DO pick, on the picker's panel (not owned); created
  // before the dialog opens (raising ends the pick) and freed when it ends.
  virtual void CreateModelPreviewer(QWidget* panel) = 0;
  virtual void FreeModelPreviewer() = 0;
  // The check box "Show 3DO Preview".
  virtual void SetModelPreviewEnabled(bool on) = 0;
  // The scroll bars' angles, 0 to 360.
  virtual void SetModelPreviewAngles(double pitch, double yaw) = 0;
};

} // namespace mox
