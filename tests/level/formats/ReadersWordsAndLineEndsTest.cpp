// Every reader of a hand-editable file takes its words separated by blanks, tabs or both, and
// its lines ended by CR LF, LF or a CR alone: a file so written reads as the file written with
// single blanks and CR LF does. (The JKL reader's own test tries the same on the JKL.)

#include "CubeSector.h"
#include "DFLevelText.h"
#include "EpisodeSample.h"
#include "FileFixtures.h"
#include "JklGeneratedLevel.h"
#include "MessageFixtures.h"
#include "level/base/TextUtils.h"
#include "level/formats/episode/CogStrings.h"
#include "level/formats/resources/Model3DO.h"
#include "level/formats/resources/Model3DOExport.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace mox;

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A level read by an import or the project reader, as the project writer writes it.
std::string AsProjectText(TJKLevel& level, const moxtest::TempDir& dir) {
  const std::string path = dir / "read.mox";
  level.SaveToMox(path);
  return moxtest::ReadBytes(path);
}

struct TReaderCase {
  const char* name;
  const char* file;  // the file's name, which the reader may look at
  std::string text;  // as the writer writes it, or a hand in its usual way: CR LF, one blank
  std::string other; // a file the reader reads beside it (a Dark Forces level's O file), or none
  // Reads the file at the path and gives what it read, in a form to compare.
  std::function<std::string(const std::string& path)> read;
};

TEST(ReadersWordsAndLineEnds, EveryReaderTakesTabsAndEveryLineEnd) {
  ResetMessages();
  const moxtest::TempDir dir;
  const auto root = std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path();

  TJKLevel generated;
  mox::testing::GenerateLevel(generated, {3, 2, true, true, 1});
  generated.SaveToMox(dir / "generated.mox");

  TJKLevel boxes;
  boxes.SetDefaultHeader();
  std::vector<TJKSector*> exported = {test::AddCubeSector(boxes, 0, 0, 0, 2),
                                      test::AddCubeSector(boxes, 4, 0, 0, 1)};
  SectorsAs3DO(exported, {0, 0, 0}, "boxes.3do")->SaveToFile(dir / "boxes.3do");

  moxtest::TDFLevText rooms;
  moxtest::TwoRooms(rooms, -2, -6);

  // Names of one word: the blanks inside a quoted text are the text's own.
  const TEpisode episode = moxtest::SampleEpisode("TheValley");

  TCOGStrings strings;
  strings.AddString("lev", "TheValley");
  strings.AddString("LEV_TEXT_00", "Findthemap");

  const std::vector<TReaderCase> cases = {
      {"project file", "level.mox", moxtest::ReadBytes(dir / "generated.mox"), "",
       [&](const std::string& path) {
         TJKLevel level;
         if (!level.LoadFromMox(path).Complete) return std::string("read only in part");
         return AsProjectText(level, dir);
       }},
      {"template file", "master.tpl", moxtest::ReadBytes(root / "MoxData" / "master.tpl"), "",
       [](const std::string& path) {
         TTemplates templates;
         if (!templates.LoadFromFile(path)) return std::string("not read");
         // A description is a text, not words: it keeps what stands between its words.
         std::string all;
         for (int i = 0; i < templates.Count(); ++i) {
           const TTemplate& t = *templates.GetItem(i);
           std::vector<std::string_view> words;
           SplitWords(t.Desc, words);
           for (std::string_view w : words)
             all += std::string(w) + " ";
           all += Format("| %g %g %g %g %g %g | ", t.BBox.x1, t.BBox.y1, t.BBox.z1, t.BBox.x2,
                         t.BBox.y2, t.BBox.z2) +
                  templates.GetAsString(i) + "\n";
         }
         return all;
       }},
      {"episode", "episode.jk", EpisodeText(episode), "",
       [](const std::string& path) {
         TEpisode read;
         if (!LoadEpisode(path, read)) return std::string("not read");
         return EpisodeText(read);
       }},
      {"COG strings", "cogstrings.uni", strings.FileText(), "",
       [](const std::string& path) {
         TCOGStrings read;
         read.LoadFromFile(path);
         return read.FileText();
       }},
      {"3DO import", "boxes.3do", moxtest::ReadBytes(dir / "boxes.3do"), "",
       [&](const std::string& path) {
         TJKLevel level;
         if (!level.Import3DO(path)) return std::string("not imported");
         return AsProjectText(level, dir);
       }},
      {"ASC import", "scene.asc",
       "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\nNamed object: \"box\"\r\n"
       "Tri-mesh, Vertices: 4 Faces: 4\r\nVertex list:\r\n"
       "Vertex 0: X:0 Y:0 Z:0\r\nVertex 1: X:1 Y:0 Z:0\r\nVertex 2: X:0 Y:1 Z:0\r\n"
       "Vertex 3: X:0 Y:0 Z:1\r\nFace list:\r\nFace 0: A:0 B:2 C:1 AB:1 BC:1 CA:1\r\n"
       "Face 1: A:0 B:1 C:3 AB:1 BC:1 CA:1\r\nFace 2: A:0 B:3 C:2 AB:1 BC:1 CA:1\r\n"
       "Face 3: A:1 B:2 C:3 AB:1 BC:1 CA:1\r\n",
       "",
       [&](const std::string& path) {
         TJKLevel level;
         if (!level.ImportAsc(path)) return std::string("not imported");
         return AsProjectText(level, dir);
       }},
      {"Dark Forces import", "rooms.LEV", rooms.Text(), "O 1.1\r\nLEVELNAME TEST\r\nOBJECTS 0\r\n",
       [&](const std::string& path) {
         TJKLevel level;
         if (!level.ImportLEV(path, 1, 1.0)) return std::string("not imported");
         return AsProjectText(level, dir);
       }},
  };
  const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>>
      layouts = {
          {"tabs for blanks", [](const std::string& t) { return ReplaceAll(t, " ", "\t"); }},
          {"a blank and a tab for a blank",
           [](const std::string& t) { return ReplaceAll(t, " ", " \t"); }},
          {"a CR alone", [](const std::string& t) { return ReplaceAll(t, "\r\n", "\r"); }},
          {"a LF alone", [](const std::string& t) { return ReplaceAll(t, "\r\n", "\n"); }},
      };
  for (const TReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = dir / c.name;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / c.file).string();
    const auto readAs = [&](const std::function<std::string(const std::string&)>& layout) {
      moxtest::WriteBytes(path, layout(c.text));
      if (!c.other.empty())
        moxtest::WriteBytes(std::filesystem::path(path).replace_extension(".O"), layout(c.other));
      return c.read(path);
    };
    const std::string expected = readAs([](const std::string& t) { return t; });
    ASSERT_GT(expected.size(), 30u) << expected;
    for (const auto& [layout, change] : layouts) {
      SCOPED_TRACE(layout);
      ASSERT_NE(change(c.text), c.text);
      EXPECT_EQ(readAs(change), expected);
    }
  }
  ResetMessages();
}

} // namespace
