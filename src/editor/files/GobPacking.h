#pragma once
// The packing of a project folder into a GOB 2.0 container (GOB for Jedi Knight, GOO for MOTS):
// which files of the folder and its subfolders go in, under which container names, which the
// level does not use, and the writing of the container. Folder names are matched without regard
// to case, so "COG", "Cog" and "cog" are all the project's COG folder.

#include <string>
#include <vector>

namespace mox {

// One file of the container: its name in the container ('\' between folders) and its disk path
// relative to the project folder, as the program spells game paths ('\' between folders).
struct TGobEntry {
  std::string Name;
  std::string DiskPath;
};

struct TGobPlan {
  std::vector<TGobEntry> Entries;
  int JklCount = 0; // the JKL files found, in the project folder and in its "jkl" folder
};

// The container folder of a file directly in the project folder, by its extension ("" for the
// root, as for ".jk"); false for a file that is not packed.
bool ProjectRootFolder(const std::string& fileName, std::string& folder);

// The files of the project folder (ending with a separator) that go into the container: the
// files directly in it by their extension, then those of the game's subfolders. A name found
// twice gives the Warning "Duplicate files in project directory: %s and %s" and the later disk
// path replaces the earlier one; no JKL file at all gives the Warning "No JKL files found in
// project directory!". The temporary files of saves that did not finish are left out, with one
// Warning naming them.
TGobPlan CollectProjectFiles(const std::string& projectDir);

// Drops the wav, mat, ai, 3do, spr, key, pup, snd and cog files that neither a JKL file of the
// plan, nor "items.dat" and "models.dat" of the resource search, name. A JKL file that cannot be
// read raises to the caller.
void DropUnusedFiles(const std::string& projectDir, TGobPlan& plan);

// Writes the container at path (a disk path, as it stands) from the plan, stepping the progress
// bar per file; the target is replaced only when every file was written. A file that cannot be
// read, a name too long for the container and a failed write raise EInOutError.
void WriteGob(const std::string& path, const std::string& projectDir, const TGobPlan& plan);

} // namespace mox
