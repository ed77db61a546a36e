#pragma once
// The system clipboard as the main window's copy and paste reach it: one block of bytes per
// private format, named so that two running editors share them. The Qt side implements it;
// tests use a fake.

#include <cstdint>
#include <string>
#include <vector>

namespace mox {

// The private formats, by name.
inline constexpr const char* kClipThings = "JKTHINGS";
inline constexpr const char* kClipLights = "JKLIGHTS";
inline constexpr const char* kClipSectors = "JKSECTORS";

class IClipboard {
public:
  virtual ~IClipboard() = default;
  // Whether the clipboard holds data of the format.
  virtual bool HasFormat(const std::string& format) = 0;
  // The clipboard's data of the format; false when it holds none.
  virtual bool GetData(const std::string& format, std::vector<uint8_t>& data) = 0;
  // Empties the clipboard, then gives it the block as its data of the format.
  virtual void SetData(const std::string& format, const std::vector<uint8_t>& data) = 0;
};

} // namespace mox
