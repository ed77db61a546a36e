/*
 * Fills a list widget from a container folder's listing and reads the file info back from its
 * items. SetDir takes the container and lays the widget out in columns; SetMask then refills it
 * from that container, and does nothing until SetDir has given one. ItemInfo recovers the pointer
 * SetMask stored in each file item.
 */
#include "windows/MaskedDirectoryControl.h"

#include "level/files/ContainerListing.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QVariant>

#include <mutex>

namespace mox {

namespace {
// The list font's size in points (or in pixels for a font sized in pixels).
int FontSize(const QListWidget* box) {
  const QFont f = box->font();
  if (f.pointSize() > 0) return f.pointSize();
  // A font given in pixels yields its pixel size; a font with neither size yields 0.
  return f.pixelSize() > 0 ? f.pixelSize() : 0;
}
} // namespace

TMaskedDirectoryControl::TMaskedDirectoryControl(QListWidget* listBox) : LBDir(listBox) {}

void TMaskedDirectoryControl::SetDir(TContainerFile* dir) {
  Dir = dir;
  if (!Dir || !LBDir) return;
  columns_ = ListingColumns(LBDir->width(), Dir->GetColWidth(0), FontSize(LBDir));
  ApplyColumns();
}

void TMaskedDirectoryControl::ApplyColumns() {
  LBDir->setViewMode(QListView::ListMode);
  LBDir->setFlow(QListView::TopToBottom);
  if (columns_ > 1) {
    // Items run down a column and wrap into the next, each column a fixed share of the width.
    LBDir->setWrapping(true);
    LBDir->setResizeMode(QListView::Adjust);
    const int rowHeight = QFontMetrics(LBDir->font()).height() + 2;
    // Each cell is a fixed share of the width: a 600-pixel widget in 3 columns gets 200-pixel
    // cells, one font height plus 2 high.
    LBDir->setGridSize(QSize(LBDir->width() / columns_, rowHeight));
  } else {
    LBDir->setWrapping(false);
    LBDir->setGridSize(QSize());
  }
}

void TMaskedDirectoryControl::SetMask(std::string_view maskList) {
  if (!Dir || !LBDir) return;
  LBDir->clear();
  std::vector<TListingItem> items;
  {
    // Only the listing is taken under the container lock; the widget is filled after it is
    // released.
    std::lock_guard lock(ContainerMutex());
    items = ListContainerFolder(*Dir, maskList);
  }
  // Items keep the listing's order.
  LBDir->setSortingEnabled(false);
  LBDir->setUpdatesEnabled(false);
  for (const auto& item : items) {
    auto* w = new QListWidgetItem(
        QString::fromLatin1(item.Text.data(), static_cast<qsizetype>(item.Text.size())));
    // Items without info (folders) get no data, so ItemInfo returns nullptr for them.
    if (item.Info) w->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(item.Info)));
    LBDir->addItem(w);
  }
  LBDir->setUpdatesEnabled(true);
}

TFileInfo* TMaskedDirectoryControl::ItemInfo(const QListWidget* listBox, int row) {
  const QListWidgetItem* w = listBox ? listBox->item(row) : nullptr;
  if (!w) return nullptr;
  const QVariant v = w->data(Qt::UserRole);
  return v.isValid() ? static_cast<TFileInfo*>(v.value<void*>()) : nullptr;
}

} // namespace mox
