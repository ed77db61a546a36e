#pragma once
// The texts and helpers of the level file commands that need no main window: the dialog filters,
// the recent-file captions, the backup names and the template loading of the current game mode.

// The default "episode.jk" (DefaultEpisodeText, WriteDefaultEpisode) is the episode file's.
#include "level/formats/episode/EpisodeFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mox {

// The filters of the open and import dialogs and the save dialog's settings. The open dialog
// offers containers only when it can choose a level inside one; a plain file dialog offers the
// level files alone.
inline constexpr char kOpenFilter[] =
    "All acceptable files|*.JKL;*.MOX;*.GOB;*.GOO|Mox files(*.MOX)|*.MOX|JK Files "
    "(*goo;*.gob;*.jkl)|*.GOO;*.GOB;*.JKL";
inline constexpr char kOpenFilterFiles[] =
    "All acceptable files|*.JKL;*.MOX|Mox files(*.MOX)|*.MOX|JK Files (*.jkl)|*.JKL";
// The import dialog's filters: Dark Forces levels (a LEV, or a GOB to choose one in), 3D Studio
// ASC scenes and 3DO models; without containers the plain files alone.
inline constexpr char kImportFilter[] =
    "DF files(*.LEV;*.GOB)|*.LEV;*.GOB|3D Studio ASC|*.asc|JK 3DOs|*.3do;*.gob";
inline constexpr char kImportFilterFiles[] =
    "DF files(*.LEV)|*.LEV|3D Studio ASC|*.asc|JK 3DOs|*.3do";
inline constexpr char kSaveTitle[] = "Select a file to save to";
inline constexpr char kSaveFilter[] = "MOX Files (*.MOX)|*.MOX";
inline constexpr char kSaveDefaultExt[] = "mox";

// Creates a folder (a game or disk path) with its missing parents; an existing folder is no
// error. Raises EInOutError when it cannot be created.
void ForceDirectories(const std::string& folder);

// The folders a save makes for its files: removed again, deepest first and only while still
// empty, unless the save went through (Keep), so that a refused or failed save leaves no folder
// of its own behind.
class TSaveFolders {
public:
  TSaveFolders() = default;
  TSaveFolders(const TSaveFolders&) = delete;
  TSaveFolders& operator=(const TSaveFolders&) = delete;
  ~TSaveFolders();
  // ForceDirectories, noting each folder it makes.
  void Make(const std::string& folder);
  // The save went through: the folders stay.
  void Keep() { made_.clear(); }

private:
  std::vector<std::string> made_; // deepest first
};

// Raises EInOutError saying why when a save may not write the disk file path by that name:
// one the level's files could not keep (DiskNameFault).
void CheckSaveName(const std::string& path);

// Whether a save may write the disk file path by its own name where another file, whose name
// differs only in letter case, stands in its stead for the game (OtherCaseFile): true when none
// does, or when ask and the user answered Yes; false for No. A save no one can be asked for (ask
// false) is refused: EInOutError naming both.
bool MayWriteBesideOtherCase(const std::string& path, bool ask);

// The caption of a recent-file menu item: the path itself up to 32 characters, else the start of
// the folder part, "...", a separator and the name; '&' doubled for the menu.
std::string RecentCaption(const std::string& path);

// The first of folder + name without its extension + two digits 00 to 99 + its extension that
// does not exist on disk; empty when all 100 exist.
std::string FreeNumberedName(const std::string& folder, const std::string& name);

// The first free backup name for a level file: its folder + "backup/" + its name without the
// extension + two digits 00 to 99 + its extension; empty when all 100 exist.
std::string FreeBackupName(const std::string& levelFile);

// Copies a level file on disk to its first free backup name, making the "backup" folder beside
// it; the name of the copy, or empty when all 100 names are taken. The copy is written beside
// its name and renamed to it, so a failed copy leaves no half-written backup; the level file is
// only read. A failure raises EInOutError.
std::string MakeBackupCopy(const std::string& levelFile);

// A dialog filter of "Text|*.A;*.B|Text|*.C" pairs as the platform's file dialog takes it:
// "Text (*.[aA] *.[bB]);;Text (*.[cC])", every letter of a pattern matching either case, since
// disk file names on this platform are case-sensitive.
std::string DialogFilter(const std::string& filter);

// A level file's path as the file commands keep it: a relative disk path, or a container path
// whose container is given relative, made absolute against the process's current folder. The
// commands change that folder to the project folder, so a relative path would name another
// file afterwards.
std::string AbsoluteLevelPath(const std::string& path);

// The project folder of a level file: its folder, or the folder above it for a JKL kept in a
// folder named "jkl"; empty for a level without a project file of its own (needSaveAs).
std::string ProjectDirOf(const std::string& levelFile, bool needSaveAs);

// The autosave timer's interval in milliseconds for the settings AutoSave and SaveInterval (in
// minutes); 0 when there is no autosave: autosave off, or an interval of 0 minutes or less (a
// timer of 0 ms would save without end). Intervals past the timer's range are cut to it.
int SaveTimerInterval(bool autoSave, int32_t minutes);

// Loads "mots.tpl" (MOTS) or "master.tpl" (JK) into TemplateLib: from the project folder when
// it has one, else from the program's data folder; then the open level's own templates take the
// place of the file's of their names.
void LoadTemplates();
// An Info line naming the open level's templates that the loaded template file defines
// otherwise; nothing when there are none. Told once when a level is opened.
void TellDifferingTemplates();

} // namespace mox
