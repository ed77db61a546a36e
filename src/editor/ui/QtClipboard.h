#pragma once
// The system clipboard through QClipboard: each private format is one MIME type,
// application/x-qt-windows-mime;value="<format>", the form under which Qt names a registered
// clipboard format, so two running editors share the data.

#include "editor/main/ClipboardLink.h"

#include <QString>

namespace mox {

class TQtClipboard : public IClipboard {
public:
  // The MIME type of a private format.
  static QString MimeType(const std::string& format);

  bool HasFormat(const std::string& format) override;
  bool GetData(const std::string& format, std::vector<uint8_t>& data) override;
  void SetData(const std::string& format, const std::vector<uint8_t>& data) override;
};

} // namespace mox
