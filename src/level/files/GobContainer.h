#pragma once
// The game's container formats: the old GOB directory, GOB 2.0 (also GOO) and the GOB 2.0
// writer.

#include "level/files/ContainerFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mox {

// An old GOB ("GOB" LF, directory offset; 21-byte entries with 8.3 names). No folders.
class TGOBDirectory : public TContainerFile {
public:
  explicit TGOBDirectory(std::string path);
  void Refresh() override;
};

// A GOB 2.0 or GOO container ("GOB ", 20, 12, count; 136-byte entries with inner paths).
class TGOB2Directory : public TContainerFile {
public:
  explicit TGOB2Directory(std::string path);
  void Refresh() override;
  // 31 for column 0 (long inner paths), else the base's width.
  int32_t GetColWidth(int column) const override;
};

// Writes a GOB 2.0 container: PrepareHeader with every name, AddFile once per name in the same
// order, then Finish, which writes the header and directory and renames the output over the
// target. Names are stored in lower case with '\' between folders; a name of 128 bytes or more
// raises EInOutError naming it. Finish raises (and leaves the target untouched) when fewer files
// were added than prepared.
class TGOB2Creator : public TContainerCreator {
public:
  static constexpr int32_t EntrySize = 136;
  static constexpr int32_t HeaderSize = 16;
  static constexpr int32_t NameSize = 128;

  explicit TGOB2Creator(const std::string& path);
  explicit TGOB2Creator(const TDiskName& path);
  void PrepareHeader(const TStringList& names) override;
  void AddFile(TFile& file) override;
  std::string ValidateName(const std::string& name) const override;
  void Finish() override;

  // The number of entries prepared and added so far.
  int32_t PreparedCount() const { return static_cast<int32_t>(pes.size()); }
  int32_t AddedCount() const { return count; }

private:
  std::vector<std::array<unsigned char, EntrySize>> pes;
  int32_t count = 0;
  bool prepared_ = false;
};

} // namespace mox
