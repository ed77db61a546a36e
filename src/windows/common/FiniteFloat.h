#pragma once
// A float input that keeps its text a finite number: "NAN" or "INF" pasted in, or a number too
// large for a double, is refused as a letter is, so that no such value reaches the level.

#include "level/base/TextUtils.h"
#include "windows/common/ValInput.h"

#include <cmath>
#include <string>

namespace mox {

// Shows x (SetAsFloat) and from now on keeps the text a finite float.
inline void SetAsFiniteFloat(TValInput& input, double x) {
  input.SetAsFloat(x);
  input.validator = [](const std::string& text) {
    double v = 0;
    return StrToDoubleLax(text, v) && std::isfinite(v);
  };
}

} // namespace mox
