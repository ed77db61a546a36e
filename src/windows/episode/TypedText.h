#pragma once
// The check of a text typed into the episode's windows before it becomes the bytes the files
// hold: a character outside Latin-1, which the conversion would turn into '?', is refused where
// it was typed.

#include "level/base/Messages.h"
#include "platform/QtText.h"

#include <QString>

#include <string>
#include <string_view>

namespace mox {

// "<what> holds a character outside Latin-1, which the level's files cannot hold", or empty.
inline std::string Latin1Refusal(std::string_view what, const QString& text) {
  const std::string fault = Latin1Fault(text);
  return fault.empty() ? fault : std::string(what) + " " + fault;
}

// Shows the first refusal there is in a message box with the caption; true when there was one.
inline bool RefusedTyped(std::initializer_list<std::string> refusals, const std::string& caption) {
  for (const std::string& refusal : refusals)
    if (!refusal.empty()) {
      MsgBox(refusal, caption, MB_OK | MB_ICONERROR);
      return true;
    }
  return false;
}

} // namespace mox
