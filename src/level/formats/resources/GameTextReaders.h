#pragma once
// Small readers of the game's text resources: each opens one resource through the game-resource
// search and extracts the names the editor needs (COG symbols, puppet keyframes, sound-class
// sounds, sprite, particle and model materials, the COG scripts of "items.dat", the models and
// sounds of "models.dat"), and the resource names a written level file lists. None keeps the file
// open after the call.

#include "level/base/StringList.h"
#include "level/model/Values.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace mox {

// The symbols of one COG script.
class TCOGFile {
public:
  TCOGValues Vals; // owned

  // All symbols. A script the search cannot find raises to the caller.
  void Load(const std::string& name);
  // All symbols but the local ones and those of COG type "message".
  void LoadNoLocals(const std::string& name);
  int GetCount() const;
  TCOGValue* GetItem(int i) const; // range-checked

private:
  void DoLoad(const std::string& name, bool locals);
};

// The COG scripts of one operation (a load, a save), each read once with all its symbols: a
// script asked for again is the one read the first time, and one that could not be read is not
// tried again, so its problem is reported once.
class TCOGScripts {
public:
  // The script, or null when it cannot be read; then `error`, when given, gets the reason on
  // the first request only (and is emptied on later ones).
  const TCOGFile* Get(const std::string& name, std::string* error = nullptr);

private:
  // By the name in capitals; null for a script that could not be read.
  std::unordered_map<std::string, std::unique_ptr<TCOGFile>> scripts_;
};

// The symbols of a script that a placed COG gives values to, in order: all but the local ones
// and those of COG type "message" (what LoadNoLocals reads).
std::vector<const TCOGValue*> PlacedSymbols(const TCOGFile& script);

// The keyframe file names of a puppet.
class TPUPFile {
public:
  TStringList Keys;
  void Load(const std::string& name);
};

// The sound file names of a sound class.
class TSNDFile {
public:
  TStringList wavs;
  void Load(const std::string& name);
};

// The material names of a 3DO model.
class T3DOFile {
public:
  TStringList mats;
  // A material count that is not a number raises EConvertError.
  void Load(const std::string& name);
};

// The COG script names of "items.dat".
class TITEMSDATFile {
public:
  TStringList cogs;
  void Load(const std::string& name);
};

// The sound names and 3DO names of "models.dat".
class TMODELSDATFile {
public:
  TStringList snds;
  TStringList a3dos;
  void Load(const std::string& name);
};

// The material of an SPR file, or empty.
std::string GetSpriteMaterial(const std::string& name);
// The material of a PAR file, or empty.
std::string GetParticleMaterial(const std::string& name);

// Appends to `list` the resource names that the level file `name` (disk or container path)
// lists, upper-cased: sounds, materials, models, AI classes, sprites, keyframes, puppets, sound
// classes and COG scripts. An open error reaches the caller.
void CollectLevelResources(const std::string& name, TStringList& list);

} // namespace mox
