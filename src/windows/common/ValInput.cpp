/*
 * Text checks and TValInput, which wraps a text control and keeps in s its last valid text. On
 * every change the control reports, the text is checked against validator and replaced by s when
 * refused. SetAsInt, SetAsFloat and SetAsString show a value, choose the validator and choose
 * whether commas become points.
 */
#include "windows/common/ValInput.h"

#include "level/base/TextUtils.h"

namespace mox {

namespace {
// Int texts are checked and read from this word alone, while float texts use the whole text.
std::string FirstWord(const std::string& text) {
  std::string word;
  GetWordFrom(text, 1, word);
  return word;
}
} // namespace

bool IsIntText(const std::string& text) {
  int32_t v = 0;
  return StrToIntLax(FirstWord(text), v);
}

bool IsFloatText(const std::string& text) {
  double v = 0.0;
  return StrToDoubleLax(text, v);
}

std::string CommaAsPoint(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

TValInput::TValInput(std::unique_ptr<ITextControl> control) : control_(std::move(control)) {
  // s starts as the control's own text, so an early refused change returns to it.
  s = control_->GetText();
  control_->Hook([this] { ChangeHandler(); });
}

TValInput::~TValInput() {
  // Unhooking stops the control from calling ChangeHandler on a destroyed object.
  control_->Hook(nullptr);
}

void TValInput::Show(const std::string& text) {
  s = text;
  control_->SetText(text);
}

void TValInput::SetAsInt(int32_t n) {
  Show(SPrintF("%d", n));
  validator = IsIntText;
  decimal_ = false;
}

void TValInput::SetAsFloat(double x) {
  Show(FloatToStr6(x));
  validator = IsFloatText;
  decimal_ = true;
}

void TValInput::SetAsString(const std::string& text) {
  Show(text);
  // Without a validator, ChangeHandler returns at once and any text stays.
  validator = nullptr;
  decimal_ = false;
}

std::string TValInput::GetS() const {
  return control_->GetText();
}

int32_t TValInput::AsInt() const {
  int32_t v = 0;
  // Text that does not parse reads as 0.
  return StrToIntLax(FirstWord(GetS()), v) ? v : 0;
}

double TValInput::AsFloat() const {
  double v = 0.0;
  return StrToDoubleLax(GetS(), v) ? v : 0.0;
}

void TValInput::ChangeHandler() {
  if (!validator) return;
  std::string text = control_->GetText();
  if (decimal_ && text.find(',') != std::string::npos) {
    text = CommaAsPoint(std::move(text));
    // For example, "2,5" is shown as "2.5" and checked in that form.
    control_->SetText(text);
  }
  // Valid text becomes the new s; otherwise the control returns to the last valid text, so a
  // letter typed into "12" vanishes.
  if (validator(text))
    s = text;
  else
    control_->SetText(s);
}

} // namespace mox
