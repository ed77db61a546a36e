#include "automation/core/ClientValues.h"

#include "level/base/Exceptions.h"
#include "level/formats/level/WriteGuards.h"

#include <cmath>

namespace mox {

void CheckFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) throw EMoxError("Not a finite number");
}

void CheckWord(const std::string& text) {
  if (const std::string fault = NameFault(text); !fault.empty())
    throw EMoxError("Not a valid name: " + QuotedText(text) + " " + fault);
}

void CheckLine(const std::string& text) {
  if (const std::string fault = LayerNameFault(text); !fault.empty())
    throw EMoxError("Not a valid name: " + QuotedText(text) + " " + fault);
}

void CheckValueText(uint8_t vtype, const std::string& text) {
  const std::string fault = SetValueFault(vtype, text);
  if (fault.empty()) return;
  if (fault == NumberFault(NAN)) throw EMoxError("Not a finite number");
  throw EMoxError("Not a valid name: " + QuotedText(text) + " " + fault);
}

} // namespace mox
