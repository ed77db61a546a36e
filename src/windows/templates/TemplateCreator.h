#pragma once
// The template creator's logic: a new thing template from a name, a parent, a description, a
// bounding box and parameter lines (a name, "=" and a value each), with pickers that fill the
// common parameters; "Save" adds it to the template library and writes the library into the
// project folder. The Qt form (TTPLCreator) shows these fields, reads them back before every
// command and shows them again after it.

#include "windows/pickers/Pickers.h"

#include <string>
#include <vector>

namespace mox {

class TTemplateCreator {
public:
  // The form's fields.
  std::string Name;            // "Template"
  std::string Parent = "none"; // "Parent:"
  std::string Desc;            // "Description"
  std::string BoxText;         // "Bounding Box"
  std::vector<std::string> Lines;
  // The parameter lines changed since the creator started, loaded or saved.
  bool Modified = false;
  // What the form found in its fields as typed that the fields here cannot hold, each as
  // "<field> <fault>" ("template name holds a character outside Latin-1, ..."); Save refuses
  // while there is one.
  std::vector<std::string> TextFaults;

  // CreateTemplate's start: without a project folder the message "Save project first" and
  // false; else the name and the lines emptied, the parent "none", nothing modified.
  bool Start();
  // True when nothing is modified, else the answer Yes to "You're about to lose changes you've
  // made. Proceed?".
  bool ConfirmDiscard() const;
  // The first line of that name (case ignored) becomes name=value, or the line is appended.
  void SetField(const std::string& name, const std::string& value);

  // "..." of the template: the picked name, and its parent when the library knows it.
  void PickTemplate();
  // "..." of the parent.
  void PickParent();
  // ">>": when ConfirmDiscard agrees, the lines emptied and, for a template of that name, its
  // description, box and parameters taken; nothing modified then. False when it did nothing.
  bool LoadValues();
  // "3DO": the picked model's box, "size" and "movesize" (its radius) when it loads, and
  // "model3d" in any case.
  void Pick3DO();
  // "AI", "SND", "PUP", "COG": a picked name becomes "aiclass", "soundclass", "puppet" or "cog".
  void PickField(TResKind kind);
  // "Save": a name the library holds already gives "Template <name> already exists! Pick another
  // name"; a name that is no template of the level's files (empty, not one word, a '#', too
  // long), a parameter whose name or value things could not keep in them, a box the template
  // file cannot write back, a line longer than that file's reader reads, and a text of
  // TextFaults give a message naming the fault too. Else the template is added with its
  // description and box, and the library written to "mots.tpl" (MOTS) or "master.tpl" in the
  // project folder. True when it was written (the window then closes); a failed write logs an
  // Error and takes the template out of the library again.
  bool Save();
};

} // namespace mox
