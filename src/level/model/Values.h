#pragma once
// Named values with a type: the symbols of a placed COG script (TCOGValue), the parameters of a
// thing or template (TTplValue) and their common base TValue, with the keyword tables that map
// the game's type words to the codes used here.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "level/base/OwnedList.h"
#include "level/base/StringList.h"

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;
class TThing;

// Value types of every value.
enum : uint8_t {
  vtString = 0,
  vtInteger = 1,
  vtFloat = 2,
  vtFlags = 3,     // an integer shown in hexadecimal
  vtReference = 4, // the number of a level object
  vtVector = 5,
  vtFrame = 6,
  vtOther = 7,
};

// COG type codes of the symbols of a COG script.
enum : uint8_t {
  ctUnknown = 0,
  ctAI = 1,
  ctCog = 2,
  ctKeyframe = 3,
  ctMaterial = 4,
  ctMessage = 5,
  ctModel = 6,
  ctSector = 7,
  ctSound = 8,
  ctSurface = 9,
  ctTemplate = 10,
  ctThing = 11,
  ctInt = 12,
  ctFloat = 13, // "float" and "flex"
  ctVector = 14,
};

// Parameter types of template values: which resource list a parameter feeds.
enum : uint8_t {
  ptNone = 0,
  ptMaterial = 1,
  ptCog = 2,
  ptSoundClass = 3,
  ptPuppet = 4,
  ptSprite = 5,
  ptParticle = 6,
  ptModel3D = 7,
  ptAIClass = 8,
  ptTemplate = 9, // a value naming another template ("creatething", "explode", ...)
  ptFrame = 10,
};

// Keyword look-ups, all without regard to case.
// COG type word -> COG type code, 0 when unknown.
uint8_t GetCOGType(std::string_view word);
// The alphabetically first word carrying that COG type code ("flex" for 13), or "unknown".
std::string GetCOGTypeName(int code);
// COG type word -> value type; any other word gives vtOther.
uint8_t GetCOGValueType(std::string_view word);
// Template parameter name -> parameter type; any other name gives ptNone.
uint8_t GetTplType(std::string_view name);
// Template parameter name -> value type ("frame" gives vtFrame, others vtString).
uint8_t GetTplValueType(std::string_view name);

class TValue {
public:
  TValue() = default;
  TValue(const TValue&) = default;
  TValue& operator=(const TValue&) = default;
  virtual ~TValue() = default;

  std::string Name;
  uint8_t vtype = vtString;
  int32_t Int = 0;     // vtInteger, vtFlags, vtReference
  double Double = 0.0; // vtFloat
  std::string String;  // vtString, vtVector, vtFrame, vtOther

  // The value as text: integers and references in decimal, floats in up to 15 significant
  // digits with '.' as point, flags as "0x" followed by upper-case hexadecimal, text types as
  // they are; an unknown type gives an empty string.
  virtual std::string AsString() const;
  // Reads the value from text by its type; false when the text does not convert (or the type is
  // unknown). Integers and references are read as unsigned 32-bit decimals (a negative 32-bit
  // number gives its pattern), flags as hexadecimal with an optional "0x".
  virtual bool Val(std::string_view text);
  // Copies name, type and data.
  void Assign(const TValue& src);
};

class TCOGValue : public TValue {
public:
  uint8_t cogtype = ctUnknown;
  bool local = false;
  // The level object the symbol refers to, or null: a TJKSector for COG type ctSector, a
  // TJKSurface for ctSurface, a TThing for ctThing. Refers only; the level owns the objects.
  void* obj = nullptr;
  // The value holds the text a level file gave it (in String) rather than its type's value:
  // its type's reader would give that text back differently (an int "12.7", which the game
  // reads as 12, a float "1.50"), so it is written back as it was read, until the value is set.
  bool asRead = false;

  // Whether the COG type names a level object (sector, surface or thing).
  bool IsReference() const;
  // obj as its type; null when obj is null or the COG type is another.
  TJKSector* ObjSector() const;
  TJKSurface* ObjSurface() const;
  TThing* ObjThing() const;

  // Sector, surface and thing symbols read the number into Int and leave obj alone; text that
  // is not a number gives -1 (none) and clears obj. Other types as TValue. A value read
  // holds its type's value again (asRead is cleared).
  bool Val(std::string_view text) override;
  // Reads the value as a level file gives it: by its type when its type's reader gives the text
  // back as it is, else as the text itself (asRead), which the files then write back unchanged
  // and Resolve leaves referring to nothing. False when the value keeps the text.
  bool ValAsRead(std::string_view text);
  // The text written to files: a sector or thing as its number, a surface as its level-wide
  // surface number, "-1" when obj is null; other types as TValue.
  std::string AsString() const override;
  // The text shown in the editor: a surface as "sector surface"; other types as AsString.
  std::string AsMoxString() const;
  // The inverse of AsMoxString, looked up in `lev` (the global Level without one). A negative
  // number clears obj and succeeds; a number that names no object fails and leaves obj.
  bool MoxVal(std::string_view text);
  bool MoxVal(std::string_view text, const TJKLevel& lev);
  // Turns Int into obj for sector, surface and thing symbols, looked up in `lev` (the global
  // Level without one); warns when no object has that number and Int is not -1.
  void Resolve();
  void Resolve(const TJKLevel& lev);
  // Copies the symbol's definition only: name, COG type, value type and local.
  void Assign(const TCOGValue& src);
};

class TTplValue : public TValue {
public:
  uint8_t tpltype = ptNone;

  // TValue.Assign plus the parameter type.
  void Assign(const TTplValue& src);
  // The six numbers of a frame text "(x/y/z:pch/yaw/rol)"; numbers that are missing give 0.
  void GetFrame(double& x, double& y, double& z, double& pch, double& yaw, double& rol) const;
  // Writes the six numbers as a frame text; only for a value named "frame".
  void SetFrame(double x, double y, double z, double pch, double yaw, double rol);
};

// An owning list of values: range-checked access ("Value Index is out of bounds: %d") and
// look-up by name.
template <class T> class TValueList : public TOwnedList<T> {
public:
  TValueList() : TOwnedList<T>("Value Index is out of bounds: %d") {}

  // The first value of that name, compared without regard to case, or -1.
  int IndexOfName(std::string_view name) const {
    for (int i = 0; i < this->Count(); ++i)
      if (SameText(this->GetItem(i)->Name, name)) return i;
    return -1;
  }
};

using TValues = TValueList<TValue>;
using TCOGValues = TValueList<TCOGValue>;
using TTPLValues = TValueList<TTplValue>;

// A symbol line of a COG script: "type name[=default] [local] ...". The name keeps its case;
// a later word "local" in any case marks the symbol local; other words are ignored. A cog
// symbol keeps its default text in String as well (its value type is an integer, but the default
// is the file name of a script). An empty line gives null.
std::unique_ptr<TCOGValue> ParseCOGSymbolLine(std::string_view line);
// A COG value of the project file, "name:type=value": the value is read by TCOGValue.ValAsRead
// into `v` (name, COG type and value type set from the text); false when the value keeps the text
// as read, which its type's reader would give back differently.
bool ParseCOGNameTypeValue(std::string_view text, TCOGValue& v);
// A template value "name=value": the types follow from the name, the text after the first '='
// is kept as it is.
std::unique_ptr<TTplValue> ParseTplValue(std::string_view text);

// The numbers of a vector's text "(x/y/z)", as the game reads a COG's vector: false for any other
// text (a number missing, empty or more, another separator, a word that is no number).
bool ScanVectorText(std::string_view text, double (&n)[3]);
// The same for a frame's text "(x/y/z:pitch/yaw/roll)", the form SetFrame writes, of which the
// last numbers may be left out ("(1/2/3:0/90)"): GetFrame and the game read them as 0 alike.
bool ScanFrameText(std::string_view text, double (&n)[6]);

} // namespace mox
