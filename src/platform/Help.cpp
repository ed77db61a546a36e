#include "platform/Help.h"

#include "level/base/Messages.h"
#include "level/resources/Settings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace mox {

bool OpenHelp(const std::string& file, int /*context*/) {
  // The system's viewers open a file as a whole; the context number has no meaning to them.
  const QString path = QString::fromLocal8Bit(file.data(), qsizetype(file.size()));
  if (!QFileInfo(path).isFile()) {
    PanMessage(mkError, "Can't find help file " + file);
    return false;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    PanMessage(mkError, "No program could open the help file " + file);
    return false;
  }
  return true;
}

} // namespace mox

namespace mox {

bool ShowHelpTopic(const std::string& /*topic*/) {
  return OpenHelp(BaseDir + "Moxhelp.hlp", 0);
}

} // namespace mox
