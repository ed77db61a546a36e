/*
 * Turns the fault texts of the level's write rules into EMoxError for client values; an empty
 * fault means accepted, and each check stops at the first refused value.
 */
#include "automation/core/ClientValues.h"

#include "level/base/Exceptions.h"
#include "level/model/ValueRanges.h"

#include <cmath>
#include <cstdio>

namespace mox {

std::string NumberText(double value) {
  char buf[40];
  // %.15g gives up to 15 significant digits, so the largest double prints as
  // 1.79769313486232e+308, and 40 bytes hold any such text.
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

void CheckFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) throw EMoxError("Not a finite number");
}

void CheckNumbers(std::initializer_list<double> values) {
  // Finiteness is checked first, so NaN and the infinities give "Not a finite number" before
  // NumberFault is asked.
  CheckFinite(values);
  for (double v : values)
    if (const std::string fault = NumberFault(v); !fault.empty())
      throw EMoxError("Not a valid number: " + NumberText(v) + " " + fault);
}

void CheckText(TTextField field, const std::string& text) {
  if (const std::string fault = TextFault(field, text); !fault.empty())
    throw EMoxError("Not a valid name: " + QuotedText(text) + " " + fault);
}

namespace {

// Raises the refusal of a value text for its fault, if it has one.
void RefuseValueText(uint8_t vtype, const std::string& text, const std::string& fault) {
  if (fault.empty()) return;
  // A fault text equal to the one NaN gets is taken as a non-finite number in the text, refused as
  // CheckFinite refuses it.
  if (fault == NumberFault(NAN)) throw EMoxError("Not a finite number");
  // A text its type's reader would give back otherwise is a wrong value, not a wrong word.
  const bool typed = fault == TypedValueFault(vtype, text);
  throw EMoxError((typed ? "Not a valid value: " : "Not a valid name: ") + QuotedText(text) + " " +
                  fault);
}

} // namespace

void CheckValueText(uint8_t vtype, const std::string& text) {
  RefuseValueText(vtype, text, SetValueFault(vtype, text));
}

// Differs from CheckValueText only in asking the COG rule, which also knows the COG type.
void CheckCogValueText(uint8_t cogtype, uint8_t vtype, const std::string& text) {
  RefuseValueText(vtype, text, CogValueFault(cogtype, vtype, text));
}

void CheckClientText(const std::string& text) {
  if (const std::string fault = LengthFault(text, MaxClientTextLength); !fault.empty())
    throw EMoxError("Not a valid text: " + QuotedText(text) + " " + fault);
}

} // namespace mox
