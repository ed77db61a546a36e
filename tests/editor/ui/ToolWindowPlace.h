#pragma once
// The check of a tool window's default place on the real main window: within the screen's free
// area, and clear of the menu bar and the edit-mode buttons above the map.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

namespace mox::test {

inline ::testing::AssertionResult LeavesTheBarsFree(const QMainWindow& main, const QWidget& tool) {
  const QRect frame = tool.frameGeometry();
  const QString name = tool.windowTitle();
  for (const QWidget* bar : {static_cast<const QWidget*>(main.menuBar()),
                             static_cast<const QWidget*>(main.findChild<QToolBar*>())}) {
    if (!bar) return ::testing::AssertionFailure() << "the main window lacks a bar";
    if (frame.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
      return ::testing::AssertionFailure()
             << name.toStdString() << " at " << frame.x() << "," << frame.y() << " covers the "
             << bar->metaObject()->className();
  }
  if (!main.screen() || !main.screen()->availableGeometry().contains(frame))
    return ::testing::AssertionFailure() << name.toStdString() << " at " << frame.x() << ","
                                         << frame.y() << " leaves the screen's free area";
  return ::testing::AssertionSuccess();
}

} // namespace mox::test
