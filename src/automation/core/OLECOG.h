#pragma once
// The automation wrapper of a placed COG script: its file name and its symbol values.

#include "automation/core/OLEItem.h"
#include "level/model/Cog.h"

#include <string>

namespace mox {

class TCOGValue;

class TOLECOG : public TOLEItem {
public:
  TOLECOG(TOLELevel& level, TCOG* cog);
  TAutoKind Kind() const override { return TAutoKind::COG; }

  // Refreshes the COG's row of the Placed Cogs window.
  void Update();
  // Value i as the level file writes it.
  std::string GetValue(int i);
  // Value i read from the editor's text; false when the text does not parse.
  bool SetValue(int i, const std::string& text);
  std::string GetValueName(int i);
  // The keyword of value i's COG type, "unknown" without one.
  std::string GetValueType(int i);
  // Value i's COG type := the keyword's code (0 when unknown); its value type stays. A text the
  // new type cannot hold in the JKL (CogValueWordFault) raises EMoxError and changes nothing.
  void SetValueType(int i, const std::string& keyword);
  void SetValueName(int i, const std::string& name);
  // A new value of that name, type keyword and text, appended; its index. The text must convert to
  // the type (a sector, surface or thing: the number the files write, naming one of the level's,
  // which the value then refers to); a COG takes no more values than its JKL line holds.
  int AddValue(const std::string& name, const std::string& value, const std::string& type);
  void InsertValue(int i, const std::string& name, const std::string& value,
                   const std::string& type);
  void DeleteValue(int i);

  int Get_NValues();
  std::string Get_FileName();
  void Set_FileName(const std::string& value);

  // The COG of the wrapper's serial in the level; else EObjectGone.
  TCOG& Cog();
  static TItemKey KeyOf(const TCOG& cog) { return cog.Serial; }

private:
  TCOGValue& Value(int i);

  TItemSerial serial_;
  TCOG* cog_; // the COG and its position as Cog() last found them
  int hint_;
};

} // namespace mox
