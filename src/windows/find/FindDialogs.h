#pragma once
// The three find dialogs of the Edit menu: "Find Sector", "Find Surface" and "Find Thing". Each
// keeps its conditions for the whole run, so Find Next continues with the last ones.

#include "windows/find/FindForm.h"

namespace mox {

// A find dialog over the conditions of one kind of item.
template <class TInfo> class TFindDialog : public TFindForm {
public:
  bool FindNext() override { return RunFindNext(main_, Info); }
  TInfo Info;

protected:
  using TFindForm::TFindForm;
  bool Search(TFindResult mode) override { return RunFind(main_, Info, mode); }
};

class TFindSectors : public TFindDialog<TSectorFindInfo> {
public:
  explicit TFindSectors(TMoxMain& main, QWidget* parent = nullptr);
};

class TFindSurfs : public TFindDialog<TSurfFindInfo> {
public:
  explicit TFindSurfs(TMoxMain& main, QWidget* parent = nullptr);

protected:
  // Shows the wait cursor while it runs.
  bool Search(TFindResult mode) override;
};

class TFindThings : public TFindDialog<TThingFindInfo> {
public:
  explicit TFindThings(TMoxMain& main, QWidget* parent = nullptr);
};

// Find Next of the main window's edit mode through the dialog of that mode.
bool FindNextOfMode(TMoxMain& main, TFindSectors& sectors, TFindSurfs& surfaces,
                    TFindThings& things);

} // namespace mox
