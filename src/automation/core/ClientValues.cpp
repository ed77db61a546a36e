#include "automation/core/ClientValues.h"

#include "level/base/Exceptions.h"
#include "level/formats/WriteGuards.h"

#include <cmath>

namespace mox {

void CheckFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) throw EMoxError("Not a finite number");
}

void CheckWord(const std::string& text) {
  if (const std::string fault = WordFault(text); !fault.empty())
    throw EMoxError("Not a valid name: " + QuotedText(text) + " " + fault);
}

void CheckLine(const std::string& text) {
  if (const std::string fault = LineFault(text); !fault.empty())
    throw EMoxError("Not a valid name: " + QuotedText(text) + " " + fault);
}

} // namespace mox
