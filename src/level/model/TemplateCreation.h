#pragma once
// What the template creator builds a new template from: its parameter lines (a name, "=" and a
// value each), the template line they make, and the bounding box as the six numbers it shows.

#include "level/model/Templates.h"

#include <string>
#include <string_view>
#include <vector>

namespace mox {

// The first line whose name part (the text before its first "=", or the whole line without
// one) equals name without regard to case, untrimmed, becomes name + "=" + value; without such a
// line, that line is appended.
void SetTplField(std::vector<std::string>& lines, std::string_view name, std::string_view value);

// The template line: the name and the parent each right-aligned in 18 characters ("%18s %18s"),
// then for every parameter line a blank and the line with every blank and tab removed.
std::string CreatedTemplateLine(std::string_view name, std::string_view parent,
                                const std::vector<std::string>& lines);

// The box as "%f %f %f %f %f %f" of minimum x, y, z, then maximum x, y, z (so with at most two
// decimals each).
std::string TplBoxText(const TTplBox& box);
// The box from such a text: six numbers must convert, else the whole box is zeros.
TTplBox ParseTplBox(std::string_view text);

// The template file of the game mode: "mots.tpl" in Mysteries of the Sith mode, else
// "master.tpl".
const char* TemplateFileName(bool mots);

} // namespace mox
