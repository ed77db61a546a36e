#pragma once
// The automation template-list object: the global template library, by position. Each
// application object makes one on the first read of Templates and frees it with itself.

#include "automation/core/AutoObject.h"

#include <string>

namespace mox {

class TTemplate;
class TTemplates;

class TOLETemplates : public TAutoObject {
public:
  TAutoKind Kind() const override { return TAutoKind::Templates; }

  void ClearTemplates();
  int NTemplates();
  std::string GetTemplateName(int i);
  std::string GetTemplateParent(int i);
  // Every parameter as a blank followed by name=value.
  std::string GetTemplateValues(int i);
  std::string GetTemplateDescription(int i);
  // A description is a line of the template file: one with a control character is refused.
  void SetTemplateDescription(int i, const std::string& text);
  // The bounding box, minimum corner then maximum corner.
  void GetTemplateBBox(int i, double& x1, double& y1, double& z1, double& x2, double& y2,
                       double& z2);
  // 1 X1, 2 Y1, 3 Z1, 4 X2, 5 Y2, 6 Z2; any other n gives 0.
  double GetTemplateBBoxEx(int i, int n);
  // Stored as singles; numbers a single cannot hold are refused.
  void SetTemplateBBox(int i, double x1, double y1, double z1, double x2, double y2, double z2);
  void DeleteTemplate(int i);
  // A template from its name, its parent and its values in the template file's form; its
  // position, or -1 for an empty or already known name. A name, parent or value word that the
  // template file or the JKL's templates could not hold (a blank, a '#', a line break, a word
  // without '=', a value its type does not take, a line longer than the game reads) is refused.
  int AddTemplate(const std::string& name, const std::string& parent, const std::string& values);
  // The position of the template of that name (any case), or -1.
  int FindTemplate(const std::string& name);
  // Replaces the library by a template file's templates; a file that cannot be read is an
  // error and leaves the library as it was.
  void LoadTemplates(const std::string& file);
  // Writes the library to a disk file.
  void SaveTemplates(const std::string& file);

private:
  TTemplates& Lib();
  TTemplate& Item(int i);
};

} // namespace mox
