#pragma once
// Levels whose JKL resource lists have the game's shapes: counts with room beyond their
// entries, entries that no item of the level names (the sounds, keyframes and materials the
// game's models, puppets and scripts bring), names in the case the game's files give them. And
// the reading of a JKL's lists as the game takes them, for comparing a written file with the
// file it was read from.

#include "GameJklView.h"

#include <string>
#include <vector>

namespace mox::testing {

// The game's shared resource level: the header and the resource lists, the common models,
// sprites, the player's puppet and sound class, and no sector or thing. The sounds, materials
// and keyframes lists have room and no entry.
inline std::string SharedResourceLevelJkl() {
  return "# Shared resources\r\n"
         "SECTION: JK\r\n\r\n"
         "SECTION: HEADER\r\n"
         "Version 1\r\n"
         "World Gravity 4.000000\r\n"
         "Ceiling Sky Z 15.000000\r\n"
         "Horizon Distance 100.000000\r\n"
         "Horizon Pixels per Rev 768.000000\r\n"
         "Horizon Sky Offset 0.000000 0.000000\r\n"
         "Ceiling Sky Offset 0.000000 0.000000\r\n"
         "MipMap Distances 1.000000 2.000000 3.000000 4.000000\r\n"
         "LOD Distances 0.300000 0.600000 0.900000 1.200000\r\n"
         "Perspective distance 2.000000\r\n"
         "Gouraud distance 2.000000\r\n\r\n"
         "SECTION: SOUNDS\r\n"
         "World sounds 60\r\n"
         "end\r\n\r\n"
         "SECTION: MATERIALS\r\n"
         "World materials 160\r\n"
         "end\r\n\r\n"
         "Section: MODELS\r\n"
         "World models 64\r\n"
         "0:\tky.3do\r\n"
         "1:\tkyh4.3do\r\n"
         "2:\tbryg.3do\r\n"
         "3:\tsabv.3do\r\n"
         "4:\tPowBattery.3do\r\n"
         "5:\tconcussion.3do\r\n"
         "end\r\n\r\n"
         "Section: SPRITES\r\n"
         "World sprites 32\r\n"
         "0:\tbryx.spr\r\n"
         "1:\tsmoke.spr\r\n"
         "2:\tsparks.spr\r\n"
         "end\r\n\r\n"
         "Section: KEYFRAMES\r\n"
         "World keyframes 128\r\n"
         "end\r\n\r\n"
         "Section: ANIMCLASS\r\n"
         "World puppets 16\r\n"
         "0:\tky.pup\r\n"
         "end\r\n\r\n"
         "Section: Soundclass\r\n"
         "World soundclasses 32\r\n"
         "0:\tky.snd\r\n"
         "end\r\n\r\n"
         "Section: cogscripts\r\n"
         "World scripts 32\r\n"
         "end\r\n\r\n"
         "Section: cogs\r\n"
         "World cogs 32\r\n"
         "end\r\n\r\n"
         "Section: TEMPLATES\r\n"
         "World templates 64\r\n"
         "end\r\n\r\n"
         "Section: Things\r\n"
         "World things 0\r\n"
         "end\r\n";
}

// The lines of a text whose lines end in CR LF.
inline std::vector<std::string> CrLfLinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t eol = text.find("\r\n", at);
    if (eol == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, eol - at));
    at = eol + 2;
  }
  return lines;
}

inline std::string CrLfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines)
    text += l + "\r\n";
  return text;
}

// A list of a JKL as the game reads it: the number of its count line and its entries' names.
struct TGameJklList {
  int count = -1; // -1 when the file has no such list
  std::vector<std::string> names;
};

// The list whose count line begins with `title` ("World sounds", "World Colormaps", ...), as the
// game reads it: a sounds entry is its first word, any other entry its second; the colormaps are
// the entries that the count gives, every other list runs to its "end".
inline TGameJklList GameJklListOf(const std::string& text, const std::string& title) {
  TGameJklList list;
  const std::vector<moxtest::TGameJklSection> sections = moxtest::GameJklSections(text);
  for (const moxtest::TGameJklSection& s : sections)
    for (size_t k = 0; k < s.lines.size(); ++k) {
      if (s.lines[k].rfind(title + " ", 0) != 0) continue;
      list.count = std::stoi(s.lines[k].substr(title.size() + 1));
      const bool exact = title == "World Colormaps";
      const bool bare = title == "World sounds";
      for (size_t e = k + 1; e < s.lines.size(); ++e) {
        if (exact ? static_cast<int>(list.names.size()) == list.count
                  : moxtest::GameEndsList(s.lines[e]))
          break;
        std::string word;
        std::string first = moxtest::GameFirstWord(s.lines[e]);
        if (bare) {
          word = first;
        } else {
          const std::string rest = s.lines[e].substr(s.lines[e].find(first) + first.size());
          word = moxtest::GameFirstWord(rest);
        }
        list.names.push_back(word);
      }
      return list;
    }
  return list;
}

// The number of the first line that begins with `title` and a blank, or -1.
inline int CountAfterTitle(const std::string& text, const std::string& title) {
  const size_t at = text.find("\r\n" + title + " ");
  if (at == std::string::npos) return -1;
  return std::stoi(text.substr(at + 2 + title.size() + 1));
}

// The count titles of the resource lists of a JKL.
inline const std::vector<std::string>& JklListTitles() {
  static const std::vector<std::string> titles = {
      "World sounds",  "World materials", "World Colormaps", "World AIClasses",    "World models",
      "World sprites", "World keyframes", "World puppets",   "World soundclasses", "World scripts"};
  return titles;
}

// Gives the list whose count line is `title` the entries `extra` after its own and the count
// `count`; `numbered` entries are written "<i>: <name>", others as the name alone. The colormaps,
// which the game reads by their count, get the count of their entries.
inline void GrowJklList(std::vector<std::string>& lines, const std::string& title, int count,
                        const std::vector<std::string>& extra, bool numbered = true) {
  size_t at = 0;
  while (at < lines.size() && lines[at].rfind(title + " ", 0) != 0)
    ++at;
  if (at == lines.size()) return;
  const bool exact = title == "World Colormaps";
  const int declared = std::stoi(lines[at].substr(title.size() + 1));
  int entries = 0;
  size_t end = at + 1;
  while (end < lines.size() && (exact ? entries < declared : lines[end] != "end")) {
    if (!lines[end].empty() && lines[end][0] != '#') ++entries;
    ++end;
  }
  std::vector<std::string> added;
  for (const std::string& name : extra)
    added.push_back(numbered ? std::to_string(entries++) + ":\t" + name : name);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), added.begin(), added.end());
  lines[at] = title + " " + std::to_string(exact ? entries : count);
}

// `count` names made of `stem`, a number and `ext`: "stem00.ext", "stem01.ext" ...
inline std::vector<std::string> NumberedNames(const std::string& stem, int count,
                                              const std::string& ext) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    names.push_back(stem + (i < 10 ? "0" : "") + std::to_string(i) + ext);
  return names;
}

// A JKL the editor wrote, given the lists of a retail level: every resource list holds entries
// that no item of the level names, in the game's case, and counts with room; the COGs, templates
// and things count lines too have room.
inline std::string WithRetailLists(const std::string& jkl) {
  std::vector<std::string> lines = CrLfLinesOf(jkl);
  GrowJklList(lines, "World sounds", 153, NumberedNames("activate", 24, ".wav"), false);
  GrowJklList(lines, "World materials", 243, NumberedNames("00tile", 30, ".mat"));
  GrowJklList(lines, "World Colormaps", 0, {"unused.cmp"});
  GrowJklList(lines, "World AIClasses", 16, {"default.ai", "stormtroop.ai"});
  GrowJklList(lines, "World models", 64, {"ky.3do", "Bryg.3do", "crate.3do", "sabv.3do"});
  GrowJklList(lines, "World sprites", 32, {"bryx.spr", "smoke.spr"});
  GrowJklList(lines, "World keyframes", 128, NumberedNames("kyrun", 18, ".key"));
  GrowJklList(lines, "World puppets", 16, {"ky.pup", "stormtroop.pup"});
  GrowJklList(lines, "World soundclasses", 32, {"ky.snd", "exp_bryar.snd"});
  GrowJklList(lines, "World scripts", 64, {"00_door.cog", "kyle.cog"});
  for (std::string& l : lines) {
    if (l.rfind("World cogs ", 0) == 0) l = "World cogs 120";
    if (l.rfind("World templates ", 0) == 0) l = "World templates 160";
    if (l.rfind("World things ", 0) == 0) l = "World things 1000";
  }
  return CrLfText(lines);
}

} // namespace mox::testing
