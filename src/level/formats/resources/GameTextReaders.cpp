/*
 * Reads the game's text resources line by line and keeps only the names the editor needs. Most
 * readers open through OpenQuietly, so a resource that cannot be opened leaves their result empty,
 * while COG scripts and level files pass the open error to the caller. Lines are stripped of '#'
 * comments by ReadCut, and words are taken in their own spelling by RawWord or through GetWord.
 * TCOGScripts keeps one TCOGFile per upper-cased name, including a null entry for a script that
 * failed to load.
 */
#include "level/formats/resources/GameTextReaders.h"

#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/formats/level/LevelLineReader.h"
#include "level/resources/ResourceSearch.h"

#include <string_view>
#include <utility>

namespace mox {

namespace {

// The n-th blank-separated word of s (n from 1) in its own spelling; empty when s has fewer.
std::string RawWord(std::string_view s, int n) {
  std::string word;
  int p = 1;
  // Each pass moves p past one word. For s = "a b" and n = 3, the third pass finds no word, so the
  // loop stops with word empty.
  for (int i = 0; i < n; ++i) {
    p = GetWordFrom(s, p, word);
    if (word.empty()) break;
  }
  return word;
}

// Opens a resource for a reader that treats a missing one as empty: null when it is nowhere.
std::unique_ptr<TTextFile> OpenQuietly(const std::string& name) {
  try {
    // Catching std::exception turns any failure to find or open the resource into a null result.
    return std::make_unique<TTextFile>(OpenGameFile(name));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The next line of f with its '#' comment cut.
std::string ReadCut(TTextFile& f) {
  std::string line = f.Readln();
  StripComment(line);
  return line;
}

} // namespace

// ---- COG scripts ----

void TCOGFile::Load(const std::string& name) {
  DoLoad(name, true);
}

void TCOGFile::LoadNoLocals(const std::string& name) {
  DoLoad(name, false);
}

int TCOGFile::GetCount() const {
  return Vals.Count();
}

TCOGValue* TCOGFile::GetItem(int i) const {
  return Vals.GetItem(i);
}

void TCOGFile::DoLoad(const std::string& name, bool locals) {
  // Clearing first keeps a reload from appending to earlier symbols. If the open then fails, Vals
  // stays empty.
  Vals.Clear();
  TTextFile f(OpenGameFile(name));
  // The lines before the symbol section keep their '#': only a first word counts there.
  bool inSymbols = false;
  while (!f.Eof()) {
    if (GetWord(f.Readln(), 1) == "SYMBOLS") {
      inSymbols = true;
      break;
    }
  }
  // With no SYMBOLS line, inSymbols stays false and no symbol is read.
  while (inSymbols && !f.Eof()) {
    const std::string line = ReadCut(f);
    const std::string first = GetWord(line, 1);
    if (first == "END") break;
    if (first.empty()) continue;
    std::unique_ptr<TCOGValue> v = ParseCOGSymbolLine(line);
    if (!v) continue;
    // Without locals, this skips the same symbols that PlacedSymbols leaves out.
    if (!locals && (v->local || v->cogtype == ctMessage)) continue;
    Vals.Add(std::move(v));
  }
  f.FClose();
}

const TCOGFile* TCOGScripts::Get(const std::string& name, std::string* error) {
  if (error) error->clear();
  // The entry is inserted empty before the load. A failed load therefore leaves a null entry, and
  // a later request for the same name returns null at once without retrying.
  auto [it, added] = scripts_.try_emplace(UpperCase(name));
  if (!added) return it->second.get();
  auto script = std::make_unique<TCOGFile>();
  try {
    script->Load(name);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  // The script is stored only after a successful load.
  it->second = std::move(script);
  return it->second.get();
}

std::vector<const TCOGValue*> PlacedSymbols(const TCOGFile& script) {
  std::vector<const TCOGValue*> symbols;
  for (const TCOGValue* v : script.Vals)
    if (!v->local && v->cogtype != ctMessage) symbols.push_back(v);
  return symbols;
}

// ---- Puppets, sound classes ----

void TPUPFile::Load(const std::string& name) {
  Keys.Clear();
  auto f = OpenQuietly(name);
  if (!f) return;
  while (!f->Eof()) {
    const std::string line = ReadCut(*f);
    // Skips blank and comment-only lines. The key is the second word, and the match ignores case:
    // "walk walk.key" adds "walk.key".
    if (RawWord(line, 1).empty()) continue;
    const std::string key = RawWord(line, 2);
    if (UpperCase(key).ends_with(".KEY")) Keys.Add(key);
  }
  f->FClose();
}

void TSNDFile::Load(const std::string& name) {
  wavs.Clear();
  auto f = OpenQuietly(name);
  if (!f) return;
  while (!f->Eof()) {
    const std::string line = ReadCut(*f);
    if (RawWord(line, 1).empty()) continue;
    wavs.Add(RawWord(line, 2));
  }
  f->FClose();
}

// ---- Sprites, particles ----

std::string GetSpriteMaterial(const std::string& name) {
  auto f = OpenQuietly(name);
  if (!f) return {};
  std::string mat;
  // The material is the first word of the first line that has one after cutting comments.
  while (mat.empty() && !f->Eof())
    mat = RawWord(ReadCut(*f), 1);
  f->FClose();
  return mat;
}

std::string GetParticleMaterial(const std::string& name) {
  auto f = OpenQuietly(name);
  if (!f) return {};
  std::string mat;
  while (!f->Eof()) {
    const std::string line = ReadCut(*f);
    // The comparison is case-sensitive, because RawWord keeps the word's own spelling.
    if (RawWord(line, 1) == "MATERIAL") {
      mat = RawWord(line, 2);
      break;
    }
  }
  f->FClose();
  return mat;
}

// ---- 3DO models ----

void T3DOFile::Load(const std::string& name) {
  mats.Clear();
  auto f = OpenQuietly(name);
  if (!f) return;
  // The search for the material list looks at the lines as they are, '#' included.
  std::string header;
  bool found = false;
  while (!f->Eof()) {
    header = f->Readln();
    if (RawWord(header, 1) == "MATERIALS") {
      found = true;
      break;
    }
  }
  if (!found) return;
  // The comment is cut only after the match, so the count comes from the cut header line.
  StripComment(header);
  const std::string countWord = RawWord(header, 2);
  int32_t count = 0;
  if (countWord.empty() || !ValInt(countWord, count))
    throw EConvertError(f->GetFullName() + " line " + std::to_string(f->LineNo) + ": '" +
                        countWord + "' is not a valid material count");
  int32_t read = 0;
  // Only lines with a word count toward the total. With a count of 2, two materials are read even
  // across blank lines, and fewer are read if the file ends first.
  while (read < count && !f->Eof()) {
    const std::string line = ReadCut(*f);
    if (RawWord(line, 1).empty()) continue;
    mats.Add(RawWord(line, 2));
    ++read;
  }
  f->FClose();
}

// ---- items.dat, models.dat ----

void TITEMSDATFile::Load(const std::string& name) {
  cogs.Clear();
  auto f = OpenQuietly(name);
  if (!f) return;
  static constexpr std::string_view kCog = "cog=";
  while (!f->Eof()) {
    const std::string line = ReadCut(*f);
    const size_t at = line.find(kCog);
    if (at == std::string::npos) continue;
    // The word that starts right after "cog=": blanks there mean the line names no script.
    const size_t start = at + kCog.size();
    size_t end = start;
    // From "cog=door.cog x" this takes "door.cog". From "cog= x" the word is empty, so nothing is
    // added.
    while (end < line.size() && !IsBlank(line[end]))
      ++end;
    if (end > start) cogs.Add(line.substr(start, end - start));
  }
  f->FClose();
}

void TMODELSDATFile::Load(const std::string& name) {
  snds.Clear();
  a3dos.Clear();
  auto f = OpenQuietly(name);
  if (!f) return;
  while (!f->Eof()) {
    const std::string line = ReadCut(*f);
    // The second word is the 3DO name and the third is the sound. Each is added only when present,
    // so "0 a.3do" adds no sound.
    std::string model = RawWord(line, 2);
    std::string snd = RawWord(line, 3);
    if (!model.empty()) a3dos.Add(std::move(model));
    if (!snd.empty()) snds.Add(std::move(snd));
  }
  f->FClose();
}

// ---- Resources listed by a level file ----

void CollectLevelResources(const std::string& name, TStringList& list) {
  TTextFile f(OpenFileByName(name));
  TJKLLineReader r(f);
  std::string section;
  while (r.NextSection(section)) {
    const bool sounds = section == "SOUNDS";
    const bool listed = section == "MATERIALS" || section == "MODELS" || section == "AICLASS" ||
                        section == "SPRITES" || section == "KEYFRAMES" || section == "ANIMCLASS" ||
                        section == "SOUNDCLASS" || section == "COGSCRIPTS";
    if (!sounds && !listed) {
      // Sections not named above are passed over whole.
      r.SkipSection();
      continue;
    }
    // The first line of a kept section holds its entry count, which is discarded. Entries are read
    // until the section ends.
    r.ReadLine(); // the count line
    while (!r.SectionEnded) {
      const std::string& line = r.ReadLine();
      // The read that reaches the section's end sets SectionEnded, so the line it returns is not
      // added.
      if (r.SectionEnded) break;
      // A SOUNDS entry is its whole line. In the other sections, the name is the entry's second
      // word.
      list.Add(sounds ? line : GetWord(line, 2));
    }
  }
  f.FClose();
}

} // namespace mox
