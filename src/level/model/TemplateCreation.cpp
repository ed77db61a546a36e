/*
 * Helpers of the template creator: editing name=value parameter lines, joining them into one
 * template line, writing and reading the six-number bounding-box text, and choosing the template
 * file by game mode.
 */
#include "level/model/TemplateCreation.h"

#include "level/base/StringList.h"
#include "level/base/TextUtils.h"

#include <vector>

namespace mox {

void SetTplField(std::vector<std::string>& lines, std::string_view name, std::string_view value) {
  std::string line(name);
  line += '=';
  line += value;
  for (std::string& l : lines) {
    const std::string_view s = l;
    // find gives npos when the line has no '=', and substr(0, npos) then takes the whole line; for
    // example, "Mass=5" compares "Mass" and "Mass" compares "Mass".
    if (SameText(s.substr(0, s.find('=')), name)) {
      l = std::move(line);
      return;
    }
  }
  lines.push_back(std::move(line));
}

std::string CreatedTemplateLine(std::string_view name, std::string_view parent,
                                const std::vector<std::string>& lines) {
  std::string text = Format("%18s %18s", name, parent);
  for (const std::string& l : lines) {
    text += ' ';
    // Blanks are dropped so each parameter stays a single word of the template line.
    for (char c : l)
      if (!IsBlank(c)) text += c;
  }
  return text;
}

std::string TplBoxText(const TTplBox& b) {
  return SPrintF("%f %f %f %f %f %f", b.x1, b.y1, b.z1, b.x2, b.y2, b.z2);
}

TTplBox ParseTplBox(std::string_view text) {
  TTplBox b;
  std::vector<std::string_view> words;
  SplitWords(text, words);
  // The scanner reports success when the text runs out early: the words are counted too.
  if (!SScanF(text, "%l %l %l %l %l %l", b.x1, b.y1, b.z1, b.x2, b.y2, b.z2) || words.size() < 6)
    return {};
  return b;
}

const char* TemplateFileName(bool mots) {
  return mots ? "mots.tpl" : "master.tpl";
}

} // namespace mox
