/*
 * Lists the slots that are not installed, clears them all, and sends each slot's one-time warning
 * about a missing operation.
 */
#include "editor/main/Slots.h"

#include "level/base/Messages.h"

namespace mox {

std::vector<std::string> TSlotList::Missing() const {
  std::vector<std::string> names;
  for (const TSlotBase* s : slots_)
    if (!s->Installed()) names.emplace_back(s->Name());
  return names;
}

void TSlotList::Clear() {
  for (TSlotBase* s : slots_)
    s->Uninstall();
}

void TSlotBase::ReportMissing() const {
  if (reported_) return;
  // Set before the message goes out, so a slot warns only once. Clear does not reset this flag.
  reported_ = true;
  PanMessage(mkWarning, std::string("The editor's operation ") + name_ +
                            " is not part of this program yet: it did nothing");
}

} // namespace mox
