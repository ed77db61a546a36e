#pragma once
// The texts of the item editor's rows and buttons: the numbers of a typed multi-number value,
// the colour triples and their colour dialog preset, and the frame text of Copy as Frame and
// Paste.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

// The first `count` blank-separated words of the text, each as the program's scanner reads
// "%f"; a word that is missing or does not convert gives none.
std::vector<std::optional<double>> ScanNumbers(std::string_view text, int count);
// The first three words when all three convert; false (a, b, c untouched) otherwise.
bool ScanTriple(std::string_view text, double& a, double& b, double& c);
// The decimals of the colour rows: a sector's tint with the six both level files keep of it, a
// light's colour with the four the project file keeps, and a colour dialog's choice of bytes
// with three.
inline constexpr int kTintDecimals = 6;
inline constexpr int kLightColorDecimals = 4;
inline constexpr int kDialogColorDecimals = 3;
// The three components as "%.Nf %.Nf %.Nf" with N decimals writes them (".502", "0", "1").
std::string ColorText(double r, double g, double b, int decimals);
// A colour component from 0 to 1 as a colour dialog byte: round(c x 255), limited to 0..255.
int ColorByte(double c);
// The six numbers of a pasted frame text. Only a text that begins with "(" and whose first ")"
// is its last character is one (false otherwise); its "(", ")", "/", ":" and "\" count as
// blanks, and a number that is missing or does not convert gives none.
bool ParseFrameText(std::string_view text, std::vector<std::optional<double>>& numbers);

} // namespace mox
