/*
 * Runs the resource search against a game folder, a CD folder and a project folder built on disk.
 * SetMotsMode picks JK or MOTS mode and fills ResContainers with the container paths it finds.
 * OpenGameFile, LocateGameFile and the Find functions then look names up in the project folder
 * first and the containers after it. Before each test the fixture resets settings, messages, mode,
 * container cache and level, so no global state carries over from an earlier test. The helpers
 * write files and container layouts, read a found file back whole, and check the recorded warning
 * lines.
 */
#include "level/resources/ResourceSearch.h"

#include "FileFixtures.h"
#include "level/files/ContainerCache.h"
#include "level/base/Exceptions.h"
#include "level/resources/GameMode.h"
#include "level/model/Level.h"
#include "level/base/Messages.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace mox;
using moxtest::Entries;
using moxtest::MakeGob2;
using moxtest::MakeOldGob;
using moxtest::WriteBytes;

namespace {

// Sizes the string from Fsize so that a single Fread fills the whole buffer.
std::string ReadAll(TFile& f) {
  std::string s(static_cast<size_t>(f.Fsize()), '\0');
  f.Fread(s.data(), f.Fsize());
  return s;
}

// A game folder and a project folder made in a temporary folder, spelled on disk in other cases
// than the program asks for them.
class ResourceSearch : public ::testing::Test {
protected:
  // Resets every global before the paths are set. The paths use Games/JK, CD and Proj, while the
  // files are written under games/jk, cd and proj, so every lookup must ignore case to succeed.
  void SetUp() override {
    ResetSettings();
    ResetMessages();
    ResetGameMode();
    FreeContainerCache();
    ResetLevel();
    JKDir = tmp.Path() + "/Games/JK/";
    CDDir = tmp.Path() + "/CD/";
    MOTSDir = tmp.Path() + "/Games/MOTS/";
    MOTSCDDir = tmp.Path() + "/MotsCD/";
    SetProjectDir(tmp.Path() + "/Proj/");
  }
  // Frees the cached containers before the mode is reset, and empties the project folder so no
  // later test keeps searching this test's folder.
  void TearDown() override {
    FreeContainerCache();
    ResetGameMode();
    SetProjectDir("");
    ResetSettings();
    ResetMessages();
  }

  // Writes a file below the temporary folder (path with '/').
  void Put(const std::string& rel, const std::string& bytes) { WriteBytes(tmp / rel, bytes); }

  // A complete Jedi Knight installation; the main container holds the given entries.
  void MakeJK(const Entries& main) {
    // Becomes slot 0 of ResContainers, the sounds container. Its name is upper case while the main
    // container in slot 1 is lower case.
    Put("games/jk/resource/RES1HI.GOB",
        MakeGob2({{"sound\\s.wav", "sound-container"}, {"voice\\v.wav", "voice-container"}}));
    Put("games/jk/resource/res2.gob", MakeGob2(main));
    Put("games/jk/episode/JK1.GOB", MakeGob2({{"cog\\ep.cog", "episode-cog"}}));
    // Slot 3; slot 4 is the old-format container below it.
    Put("games/jk/resource/jk1mp.gob", MakeGob2({}));
    Put("games/jk/resource/jk1ctf.gob", MakeOldGob({{"x.cog", "old-gob"}}));
  }

  // A complete MOTS installation but for the files named in skip.
  void MakeMOTS(const Entries& main, const std::string& skip = "") {
    // Kept as path and contents pairs so that skip can drop files by substring. For example,
    // "jkm_saber" leaves out only the saber container, and an empty skip writes all six.
    const std::pair<const char*, std::string> files[] = {
        {"games/mots/resource/jkmsndlo.goo", MakeGob2({{"sound\\s.wav", "mots-sound"}})},
        {"games/mots/resource/JKMRES.GOO", MakeGob2(main)},
        {"games/mots/episode/jkm.goo", MakeGob2({})},
        {"games/mots/resource/jkm_mp.goo", MakeGob2({})},
        {"games/mots/resource/jkm_kfy.goo", MakeGob2({})},
        {"games/mots/resource/jkm_saber.goo", MakeGob2({{"cog\\saber.cog", "saber-cog"}})},
    };
    for (const auto& [path, bytes] : files)
      if (skip.empty() || std::string(path).find(skip) == std::string::npos) Put(path, bytes);
  }

  // Goes through the full search; a miss leaves OpenGameFile by throwing EInOutError.
  std::string Open(const std::string& name) {
    auto f = OpenGameFile(name);
    std::string s = ReadAll(*f);
    f->FClose();
    return s;
  }

  // Compares whole recorded lines, including the "Warning: " prefix the message log adds.
  bool Warned(const std::string& text) const {
    for (const std::string& l : RecordedMessages().lines)
      if (l == "Warning: " + text) return true;
    return false;
  }

  moxtest::TempDir tmp;
};

TEST_F(ResourceSearch, JediKnightModeFindsContainersWithoutRegardToCase) {
  MakeJK({});
  // Set first to show that choosing JK mode clears the level's MOTS format flag.
  Level->MotsFormat = true;
  EXPECT_TRUE(SetMotsMode(0));
  EXPECT_EQ(IsMOTS, 0);
  EXPECT_FALSE(Level->MotsFormat);
  EXPECT_EQ(GameDir, JKDir);
  EXPECT_EQ(GameCDDir, CDDir);
  EXPECT_EQ(ResContainers[0], tmp / "games/jk/resource/RES1HI.GOB");
  EXPECT_EQ(ResContainers[1], tmp / "games/jk/resource/res2.gob");
  EXPECT_EQ(ResContainers[2], tmp / "games/jk/episode/JK1.GOB");
  EXPECT_EQ(ResContainers[4], tmp / "games/jk/resource/jk1ctf.gob");
  // Slot 5 holds the saber container, which only MOTS mode looks for, so JK mode leaves it empty.
  EXPECT_EQ(ResContainers[5], "");
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(ResourceSearch, JediKnightSoundsFallBackToTheCD) {
  MakeJK({});
  // With no sounds container in the game folder, slot 0 falls back to the CD folder, found here as
  // CD/Resource in another case.
  std::filesystem::remove(tmp / "games/jk/resource/RES1HI.GOB");
  Put("CD/Resource/res1low.gob", MakeGob2({}));
  EXPECT_TRUE(SetMotsMode(0));
  EXPECT_EQ(ResContainers[0], tmp / "CD/Resource/res1low.gob");

  // Neither file anywhere: the CD's MININSTALL path is taken untested, after an Info.
  std::filesystem::remove(tmp / "CD/Resource/res1low.gob");
  ResetMessages();
  EXPECT_TRUE(SetMotsMode(0));
  // The fallback is built from CDDir with backslashes and is not checked on disk, so SetMotsMode
  // still returns true.
  EXPECT_EQ(ResContainers[0], CDDir + "MININSTALL\\Res1low.gob");
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_EQ(RecordedMessages().lines[0],
            "Info: Check JK directory setting - it appears to be wrong");
  // The missing sounds container is a quiet miss: only the resource's own warning comes.
  ResetMessages();
  // Slot 0 names a file that does not exist; the search skips it without a warning of its own.
  EXPECT_THROW(Open("s.wav"), EInOutError);
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_TRUE(Warned("Can't find file anywhere: s.wav"));
}

TEST_F(ResourceSearch, MotsNeedsTheSaberContainer) {
  MakeMOTS({}, "jkm_saber");
  // A missing saber container makes the switch report false.
  EXPECT_FALSE(SetMotsMode(1));
  // The mode is switched all the same, and the level follows it.
  EXPECT_EQ(IsMOTS, 1);
  EXPECT_TRUE(Level->MotsFormat);
  EXPECT_EQ(ResContainers[5], "");
  EXPECT_TRUE(Warned("Some resources weren't found! Check MOTS settings in Options"));
}

TEST_F(ResourceSearch, EpisodeContainerIsNotRequired) {
  // Skipping jkm.goo leaves slot 2 empty with neither a failure nor a message.
  MakeMOTS({}, "jkm.goo");
  EXPECT_TRUE(SetMotsMode(1));
  EXPECT_EQ(ResContainers[2], "");
  EXPECT_TRUE(RecordedMessages().lines.empty());

  // Without a game folder setting the mode fails, with the JK text in JK mode.
  MakeJK({});
  // An empty JKDir alone makes SetMotsMode return false, even though the main container is still
  // found through CDDir, as slot 1 shows.
  JKDir = "";
  CDDir = tmp.Path() + "/Games/JK/";
  EXPECT_FALSE(SetMotsMode(0));
  EXPECT_EQ(ResContainers[1], tmp / "games/jk/resource/res2.gob");
  EXPECT_TRUE(Warned("Some resources weren't found! Check JK settings in Options"));
}

TEST_F(ResourceSearch, UnknownModeChangesNothing) {
  MakeJK({});
  ASSERT_TRUE(SetMotsMode(0));
  const auto before = ResContainers;
  ResetMessages();
  // Only 0 and 1 are modes. For 2 the call returns false and leaves IsMOTS, the containers and the
  // messages as they were.
  EXPECT_FALSE(SetMotsMode(2));
  EXPECT_EQ(IsMOTS, 0);
  EXPECT_EQ(ResContainers, before);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(ResourceSearch, MotsFilesAlsoComeFromTheJediKnightMinimalInstall) {
  Put("CD/Mininstall/Jkm_Saber.goo", MakeGob2({}));
  // FindMOTSFile also looks in the CD's Mininstall folder, whatever its case on disk, while
  // FindJKFile gives an empty string for the same name.
  EXPECT_EQ(FindMOTSFile("JKM_SABER.GOO"), tmp / "CD/Mininstall/Jkm_Saber.goo");
  EXPECT_EQ(FindJKFile("JKM_SABER.GOO"), "");
}

TEST_F(ResourceSearch, ProjectFilesWinOverContainers) {
  MakeJK({{"mat\\a.mat", "container-a"}, {"mat\\dflt.mat", "container-dflt"}});
  Put("Proj/Mat/A.MAT", "project-a");
  ASSERT_TRUE(SetMotsMode(0));
  // Proj/Mat/A.MAT answers the lower-case a.mat ahead of the entry in the main container.
  EXPECT_EQ(Open("a.mat"), "project-a");
  // Upper-case names, as the level reader gives them, find lower-case entries.
  EXPECT_EQ(Open("DFLT.MAT"), "container-dflt");
  auto f = OpenGameFile("DFLT.MAT");
  // A container hit is named by the container path, a '>', then the entry's folder and the name in
  // the case it was asked for.
  EXPECT_EQ(f->GetFullName(), ResContainers[1] + ">mat\\DFLT.MAT");
  f->FClose();
}

TEST_F(ResourceSearch, NamesWithFoldersAreTriedAsGivenAndUnderTheSubfolder) {
  MakeJK({{"mat\\mat\\c.mat", "container-c"}, {"3do\\mat\\d.mat", "container-d"}});
  Put("proj/mat/b.mat", "project-b");
  Put("proj/3do/mat/mat/e.mat", "project-e");
  ASSERT_TRUE(SetMotsMode(0));
  // Names are tried as given and below subfolders: mat\b.mat is proj/mat/b.mat, MAT\C.MAT becomes
  // mat\mat\c.mat in the container, d.mat is found under 3do\mat, and mat\e.mat under 3do\mat\mat
  // in the project.
  EXPECT_EQ(Open("mat\\b.mat"), "project-b");
  EXPECT_EQ(Open("MAT\\C.MAT"), "container-c");
  EXPECT_EQ(Open("d.mat"), "container-d");
  EXPECT_EQ(Open("mat\\e.mat"), "project-e");
}

TEST_F(ResourceSearch, VoiceuuOfTheMainContainerOnlyInMots) {
  const Entries main = {{"voiceuu\\x.wav", "uu"}};
  MakeJK(main);
  MakeMOTS(main);
  ASSERT_TRUE(SetMotsMode(0));
  // JK mode skips the main container's voiceuu folder, so x.wav misses while v.wav still comes
  // from the voice container.
  EXPECT_THROW(Open("x.wav"), EInOutError);
  EXPECT_EQ(Open("v.wav"), "voice-container");
  ASSERT_TRUE(SetMotsMode(1));
  // MOTS mode searches voiceuu, and its own sounds container takes the place of the JK one.
  EXPECT_EQ(Open("x.wav"), "uu");
  EXPECT_EQ(Open("s.wav"), "mots-sound");

  // The project's voiceuu folder counts in both modes.
  Put("proj/VoiceUU/y.wav", "project-uu");
  ASSERT_TRUE(SetMotsMode(0));
  EXPECT_EQ(Open("y.wav"), "project-uu");
}

TEST_F(ResourceSearch, CogsAreLookedForInEveryContainerButTheSounds) {
  MakeJK({});
  MakeMOTS({});
  ASSERT_TRUE(SetMotsMode(0));
  // ep.cog exists only in the episode container, slot 2, so cogs are looked for beyond the main
  // container.
  EXPECT_EQ(Open("ep.cog"), "episode-cog");
  ASSERT_TRUE(SetMotsMode(1));
  EXPECT_EQ(Open("saber.cog"), "saber-cog");
  // MOTS mode no longer lists the JK episode container, so the same name misses.
  EXPECT_THROW(Open("ep.cog"), EInOutError);
}

TEST_F(ResourceSearch, MissingResourceWarnsAndRaises) {
  MakeJK({});
  ASSERT_TRUE(SetMotsMode(0));
  // Covers an unknown extension, an absent name with a known extension, and a container prefix
  // that does not exist. Each message repeats the name exactly as asked.
  for (const char* name : {"x.txt", "nothere.3do", "a.gob>mat\\x.mat"}) {
    ResetMessages();
    try {
      OpenGameFile(name);
      ADD_FAILURE() << name;
    } catch (const EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Can't find file anywhere: ") + name);
    }
    EXPECT_TRUE(Warned(std::string("Can't find file anywhere: ") + name)) << name;
  }
  // A file of any extension directly in the project folder is found.
  Put("proj/notes.TXT", "notes");
  EXPECT_EQ(Open("NOTES.txt"), "notes");
}

TEST_F(ResourceSearch, DamagedOrMissingContainersAreMisses) {
  MakeJK({});
  Put("games/jk/resource/res2.gob", "GOB \x05\x00"); // cut short
  ASSERT_TRUE(SetMotsMode(0));
  // Changed after the mode is set: jk1mp.gob is no container, jk1ctf.gob is gone, and the main
  // container is cut short.
  Put("games/jk/resource/jk1mp.gob", "not a gob at all");
  std::filesystem::remove(tmp / "games/jk/resource/jk1ctf.gob");
  ResetMessages();
  EXPECT_THROW(Open("a.cog"), EInOutError);
  // The damaged and missing containers add no messages of their own; only the one not-found
  // warning is recorded.
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_TRUE(Warned("Can't find file anywhere: a.cog"));
  // The episode container still answers, so the bad containers do not stop the search.
  EXPECT_EQ(Open("ep.cog"), "episode-cog");
}

TEST_F(ResourceSearch, NamesThatLeaveTheSearchFoldersAreRefused) {
  MakeJK({{"mat\\ok.mat", "ok"}});
  ASSERT_TRUE(SetMotsMode(0));
  Put("secret.mat", "secret");
  Put("proj/mat/x..y.mat", "dots in a name");
  // Parent steps, absolute paths, drive prefixes with or without a separator, and a parent step
  // inside a container entry all get the same refusal text.
  for (const char* name :
       {"..\\secret.mat", "../secret.mat", "mat\\..\\..\\secret.mat", "/etc/passwd.mat",
        "\\secret.mat", "c:\\secret.mat", "Z:secret.mat", "res2.gob>..\\mat\\ok.mat"}) {
    ResetMessages();
    const std::string text =
        std::string("Refused file name outside the project and game folders: ") + name;
    try {
      OpenGameFile(name);
      ADD_FAILURE() << name;
    } catch (const EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), text);
    }
    EXPECT_TRUE(Warned(text)) << name;
  }
  // Two dots inside one name are not a parent step, so the name is searched as usual.
  EXPECT_EQ(Open("x..y.mat"), "dots in a name");
  EXPECT_EQ(Open("ok.mat"), "ok");
}

TEST_F(ResourceSearch, AnEntryThatVanishedFromAChangedContainerIsAMiss) {
  MakeJK({{"cog\\ep.cog", "main-cog"}});
  ASSERT_TRUE(SetMotsMode(0));
  EXPECT_EQ(Open("ep.cog"), "main-cog");
  // The main container is replaced on disk by one without the script (of another size, so the
  // change is seen); the episode container still has it.
  Put("games/jk/resource/res2.gob", MakeGob2({{"mat\\other.mat", "a longer entry than before"}}));
  ResetMessages();
  EXPECT_EQ(Open("ep.cog"), "episode-cog");
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(ResourceSearch, WarningFromAnotherThreadArrivesOnTheGuiThread) {
  MakeJK({{"mat\\a.mat", "a"}});
  ASSERT_TRUE(SetMotsMode(0));
  std::string found;
  bool raised = false;
  // The lookup works off the GUI thread, but its warning is queued rather than recorded until
  // DeliverQueued runs.
  std::thread worker([&] {
    auto f = OpenGameFile("a.mat");
    found = ReadAll(*f);
    f->FClose();
    try {
      OpenGameFile("missing.mat");
    } catch (const EInOutError&) {
      raised = true;
    }
  });
  worker.join();
  EXPECT_EQ(found, "a");
  EXPECT_TRUE(raised);
  EXPECT_TRUE(RecordedMessages().lines.empty());
  // Delivers the one queued message, which then appears as a recorded warning.
  EXPECT_EQ(DeliverQueued(), 1);
  EXPECT_TRUE(Warned("Can't find file anywhere: missing.mat"));
}

TEST_F(ResourceSearch, EmptyProjectFolderMeansTheCurrentFolder) {
  MakeJK({});
  ASSERT_TRUE(SetMotsMode(0));
  Put("cwd/Cog/Local.cog", "local");
  // Kept so the current folder can be restored and later tests are not affected.
  const std::string old = GetCurDir();
  SetCurDir(tmp / "cwd");
  SetProjectDir("");
  std::string got;
  EXPECT_NO_THROW(got = Open("local.COG"));
  EXPECT_EQ(got, "local");
  SetCurDir(old);
}

TEST_F(ResourceSearch, AnOperationLooksEachNameUpOnceAndTheNextOneLooksAgain) {
  MakeJK({{"cog\\main.cog", "main-cog"}});
  ASSERT_TRUE(SetMotsMode(0));
  Put("proj/Cog/Door.COG", "door");
  {
    // While the operation lasts, it remembers each name's answer, hits and misses alike.
    TResourceOperation save;
    EXPECT_EQ(Open("door.cog"), "door");
    EXPECT_EQ(LocateGameFile("DOOR.COG"), tmp.Path() + "/proj/Cog/Door.COG");
    EXPECT_EQ(LocateGameFile("main.cog"), tmp.Path() + "/games/jk/resource/res2.gob>cog\\main.cog");
    EXPECT_EQ(Open("main.cog"), "main-cog");
    EXPECT_EQ(Open("MAIN.COG"), "main-cog");
    // This miss is remembered before late.cog is written.
    EXPECT_EQ(LocateGameFile("late.cog"), "");
    // A file added while the operation runs is not looked for again; the miss is still
    // reported each time it is asked for.
    Put("proj/cog/late.cog", "late");
    ResetMessages();
    EXPECT_THROW(Open("late.cog"), EInOutError);
    EXPECT_TRUE(Warned("Can't find file anywhere: late.cog"));
    // A file that went away is looked for again.
    std::filesystem::remove(tmp / "proj/Cog/Door.COG");
    Put("proj/door.cog", "moved");
    // A remembered hit whose file is gone is searched again and finds the moved copy.
    EXPECT_EQ(Open("door.cog"), "moved");
    {
      TResourceOperation inner; // joins the one under way
      EXPECT_THROW(Open("late.cog"), EInOutError);
    }
    EXPECT_THROW(Open("late.cog"), EInOutError);
  }
  // The next operation, and a search outside any, find it.
  {
    TResourceOperation next;
    // A new operation starts with nothing remembered, so the file added earlier is now found in
    // any case.
    EXPECT_EQ(Open("LATE.cog"), "late");
  }
  EXPECT_EQ(Open("late.COG"), "late");
  // Another project folder within one operation is searched afresh.
  TResourceOperation other;
  EXPECT_EQ(Open("late.cog"), "late");
  Put("other/cog/late.cog", "other-late");
  // Changing the project folder makes even the running operation search afresh.
  SetProjectDir(tmp.Path() + "/Other/");
  EXPECT_EQ(Open("late.cog"), "other-late");
}

TEST_F(ResourceSearch, ProjectLookups) {
  Put("proj/Misc/Strings.UNI", "misc-uni");
  Put("proj/ui/other.uni", "ui-uni");
  Put("proj/Misc/items.dat", "dat");
  Put("proj/Episode.jk", "episode");
  // The root, misc and ui subfolders are searched. Results keep the case asked for and use
  // backslashes, and items.dat under misc is not found.
  EXPECT_EQ(FindProjectFile("episode.jk"), ProjectDir + "episode.jk");
  EXPECT_EQ(FindProjectFile("strings.uni"), ProjectDir + "misc\\strings.uni");
  EXPECT_EQ(FindProjectFile("other.uni"), ProjectDir + "ui\\other.uni");
  EXPECT_EQ(FindProjectFile("items.dat"), "");

  auto f = OpenProjectFile("EPISODE.JK");
  ASSERT_TRUE(f);
  EXPECT_EQ(ReadAll(*f), "episode");
  f->FClose();
  // A miss gives an empty result instead of throwing.
  EXPECT_FALSE(OpenProjectFile("none.jk"));

  BaseDir = tmp.Path() + "/prog/";
  Put("proj/master.tpl", "project-tpl");
  // A copy in the project folder wins. Otherwise the path points into BaseDir's MoxData folder
  // without checking that the file is there.
  EXPECT_EQ(GetDataFile("master.tpl"), ProjectDir + "master.tpl");
  EXPECT_EQ(GetDataFile("mots.tpl"), BaseDir + "MoxData\\mots.tpl");
  SetProjectDir("");
  EXPECT_EQ(GetDataFile("master.tpl"), BaseDir + "MoxData\\master.tpl");
  // The data folder is found whatever its case on disk.
  Put("prog/MoxData/master.tpl", "data-tpl");
  // The returned path uses a backslash separator, which OpenFileByName resolves on disk.
  auto d = OpenFileByName(GetDataFile("master.tpl"));
  EXPECT_EQ(ReadAll(*d), "data-tpl");
  d->FClose();
}

} // namespace
