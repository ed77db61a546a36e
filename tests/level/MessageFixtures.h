#pragma once
// Test support: the lines the recording message log gave the Messages window, by kind.

#include "level/base/Messages.h"

#include <string>
#include <vector>

namespace moxtest {

// The recorded Messages window lines that start with prefix ("Info: ", "Warning: ", "Error: "),
// oldest first, without the prefix.
inline std::vector<std::string> RecordedLines(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : mox::RecordedMessages().lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
  return out;
}

// The same lines, only those that hold part.
inline std::vector<std::string> RecordedLinesWith(const std::string& prefix,
                                                  const std::string& part) {
  std::vector<std::string> out;
  for (const std::string& l : RecordedLines(prefix))
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

} // namespace moxtest
