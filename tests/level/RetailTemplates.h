#pragma once
// The templates of a level of the game's shape, as its JKL's TEMPLATES section holds them: parent
// first, padded in columns, a player with its model, puppet, sound class and COG, a ghost that
// moves on a path, structures, weapons naming their explosions. Several names ("walkplayer",
// "ghost") are defined otherwise than the shipped library defines them, and the level has no
// "_base". The shipped library is the editor's own MoxData/master.tpl.

#include "FileFixtures.h"

#include <filesystem>
#include <string>
#include <vector>

namespace mox::testing {

// The template lines, lower-cased as the JKL reader keeps them.
inline const std::vector<std::string>& RetailTemplateLines() {
  static const std::vector<std::string> lines = {
      "_decor            none              type=cog collide=1 move=none thingflags=0x400000",
      "_structure        none              type=cog collide=3 move=path thingflags=0x8",
      "_actor            none              type=actor collide=1 move=physics "
      "thingflags=0x20000000 size=0.05 movesize=0.05 mass=150.0 physflags=0x4a4f "
      "maxrotthrust=180.0 typeflags=0x1",
      "_weapon           none              type=weapon collide=1 move=physics "
      "thingflags=0x20000000 timer=10.0 damageclass=0x2 typeflags=0x1",
      "_explosion        none              type=explosion typeflags=0x1 damageclass=0x4",
      "+smoke            none              type=particle move=none particle=smoke.par",
      "+bryarexp         _explosion        sprite=bryx.spr soundclass=exp_bryar.snd "
      "creatething=+smoke",
      "+bryarbolt        _weapon           model3d=bry0.3do size=0.005 movesize=0.005 "
      "explode=+bryarexp fleshhit=+bryarexp",
      "walkplayer        _actor            type=player thingflags=0x20000401 light=0.2 "
      "model3d=ky.3do size=0.065 movesize=0.065 puppet=ky.pup soundclass=ky.snd cog=kyle.cog "
      "surfdrag=3.0 airdrag=0.5 staticdrag=0.3 health=100.0 maxthrust=2.0 weapon=+bryarbolt",
      "ghost             none              orient=(0/0/0) type=ghost move=path",
      "ghostcam          ghost",
      "+twinkle          none              type=ghost move=path timer=0.5",
      "crate             _structure        model3d=crate.3do size=0.2 movesize=0.2",
      "torch             _decor            model3d=torch.3do light=0.5",
  };
  return lines;
}

// The level's TEMPLATES section with these lines, as the game's levels write it.
inline std::string RetailTemplatesSection() {
  std::string s = "Section: TEMPLATES\r\n\r\nWorld templates " +
                  std::to_string(RetailTemplateLines().size()) +
                  "\r\n#Name:           Based On:        Params:\r\n";
  for (const std::string& l : RetailTemplateLines())
    s += l + "\r\n";
  return s + "end\r\n";
}

// The text of a JKL with its TEMPLATES section (the writer's, up to its "end") in place of the
// retail one.
inline std::string WithRetailTemplates(const std::string& jkl) {
  const size_t at = jkl.find("Section: TEMPLATES");
  const size_t end = jkl.find("end\r\n", at);
  if (at == std::string::npos || end == std::string::npos) return jkl;
  return jkl.substr(0, at) + RetailTemplatesSection() + jkl.substr(end + 5);
}

// The template lines of a JKL text's TEMPLATES section, in their order.
inline std::vector<std::string> JklTemplateLines(const std::string& jkl) {
  std::vector<std::string> lines;
  const size_t at = jkl.find("\r\n#Name:", jkl.find("Section: TEMPLATES"));
  if (at == std::string::npos) return lines;
  size_t line = jkl.find("\r\n", at + 2) + 2;
  while (line < jkl.size() && jkl.compare(line, 5, "end\r\n") != 0) {
    const size_t eol = jkl.find("\r\n", line);
    lines.push_back(jkl.substr(line, eol - line));
    line = eol + 2;
  }
  return lines;
}

// The shipped template files of the editor (MoxData in the checkout).
inline std::filesystem::path ShippedData(const char* file) {
  return std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path() / "MoxData" / file;
}

} // namespace mox::testing
