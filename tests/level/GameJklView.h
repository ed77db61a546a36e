#pragma once
// A JKL as the game's loader takes its sections and lists, for the tests of what the writers
// write: lines are cut at '#' and blank ones skipped; a line whose first word begins with
// "SECTION:" (any case) starts a section, named by the rest of that word or else by the next
// word; a line whose first word is "end" (any case) ends the list it stands in. The test's own
// reading, apart from the editor's readers.

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace moxtest {

struct TGameJklSection {
  std::string name;               // upper case
  std::vector<std::string> lines; // the section's lines after its own, comments cut, not blank
};

inline std::string GameUpper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

inline std::string GameFirstWord(const std::string& line) {
  std::istringstream in(line);
  std::string w;
  in >> w;
  return w;
}

inline std::vector<TGameJklSection> GameJklSections(const std::string& text) {
  std::vector<TGameJklSection> sections;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ')
      line.pop_back();
    const std::string first = GameUpper(GameFirstWord(line));
    if (first.empty()) continue;
    if (first.rfind("SECTION:", 0) == 0) {
      std::string name = first.substr(8);
      if (name.empty()) {
        std::istringstream words(line);
        std::string w;
        words >> w >> name;
      }
      sections.push_back({GameUpper(name), {}});
    } else if (!sections.empty()) {
      sections.back().lines.push_back(line);
    }
  }
  return sections;
}

// The sections the JKL writer writes, in its order: a list of each that the game reads up to
// its "end" line, or none for those read by their counts.
inline std::vector<std::string> WrittenJklSections(bool mots) {
  std::vector<std::string> s = {"JK",          "COPYRIGHT", "HEADER",     "SOUNDS",     "MATERIALS",
                                "GEORESOURCE", "SECTORS",   "AICLASS",    "MODELS",     "SPRITES",
                                "KEYFRAMES",   "ANIMCLASS", "SOUNDCLASS", "COGSCRIPTS", "COGS",
                                "TEMPLATES",   "THINGS"};
  if (mots) s.push_back("ARCHLIGHTING");
  s.push_back("LIGHTS");
  return s;
}

inline bool GameEndsList(const std::string& line) {
  return GameUpper(GameFirstWord(line)) == "END";
}

// Why the game would read the JKL's sections or lists otherwise than the writer wrote them, or
// empty: every section the writer writes, in its order, and no other; each list ending at the
// last line of its section (its "end"), a section read by counts holding no "end".
inline std::string GameJklFault(const std::string& text, bool mots) {
  const std::vector<TGameJklSection> sections = GameJklSections(text);
  const std::vector<std::string> want = WrittenJklSections(mots);
  std::string got;
  for (const TGameJklSection& s : sections)
    got += s.name + " ";
  std::string wanted;
  for (const std::string& s : want)
    wanted += s + " ";
  if (got != wanted)
    return "the game reads the sections " + got + "where the writer wrote " + wanted;
  for (const TGameJklSection& s : sections) {
    const auto end = std::find_if(s.lines.begin(), s.lines.end(), GameEndsList);
    const bool counted = s.name == "JK" || s.name == "COPYRIGHT" || s.name == "HEADER" ||
                         s.name == "GEORESOURCE" || s.name == "SECTORS";
    if (counted && end != s.lines.end())
      return "the game ends the section " + s.name + " at \"" + *end + "\"";
    if (!counted && (s.lines.empty() || end != s.lines.end() - 1))
      return "the game ends the list of " + s.name + " at " +
             (end == s.lines.end() ? std::string("no line") : "\"" + *end + "\"") +
             ", not at its last line";
  }
  return {};
}

// The first word of each entry of the TEMPLATES list as the game reads it: the names it defines.
inline std::vector<std::string> GameJklTemplates(const std::string& text) {
  std::vector<std::string> names;
  for (const TGameJklSection& s : GameJklSections(text)) {
    if (s.name != "TEMPLATES") continue;
    // The first line is the count's.
    for (size_t k = 1; k < s.lines.size() && !GameEndsList(s.lines[k]); ++k)
      names.push_back(GameUpper(GameFirstWord(s.lines[k])));
  }
  return names;
}

} // namespace moxtest
