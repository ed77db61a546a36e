#pragma once
// The resource picker: a modal dialog that lets the user choose the name of a game resource, a
// template, a layer or a COG value. A tree of groups on the left (container folders, the project
// folder and its subfolders, the groups of the tree script), the names of the selected group on
// the right filtered by a mask, and the chosen name below; OK returns it. While it is shown, the
// installed preview (IResPreview) is told each name the user picks.

#include "windows/pickers/Pickers.h"
#include "windows/pickers/ResGroups.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mox {

class IResPreview;

class TResPicker : public QDialog {
public:
  explicit TResPicker(QWidget* parent = nullptr);
  ~TResPicker() override;

  // The entry points: each takes the current name and returns the text of EBResName when the
  // dialog ends with OK, else the current name unchanged.
  std::string PickTemplate(const std::string& cur) { return Pick(TResKind::Template, cur).Value; }
  std::string PickThing(const std::string& cur) { return Pick(TResKind::Thing, cur).Value; }
  std::string Pick3DO(const std::string& cur) { return Pick(TResKind::Model3DO, cur).Value; }
  std::string PickCMP(const std::string& cur) { return Pick(TResKind::CMP, cur).Value; }
  std::string PickWav(const std::string& cur) { return Pick(TResKind::Wav, cur).Value; }
  std::string PickMAT(const std::string& cur) { return Pick(TResKind::MAT, cur).Value; }
  std::string PickCOG(const std::string& cur) { return Pick(TResKind::COG, cur).Value; }
  std::string PickAI(const std::string& cur) { return Pick(TResKind::AI, cur).Value; }
  std::string PickKEY(const std::string& cur) { return Pick(TResKind::KEY, cur).Value; }
  std::string PickSND(const std::string& cur) { return Pick(TResKind::SND, cur).Value; }
  std::string PickPUP(const std::string& cur) { return Pick(TResKind::PUP, cur).Value; }
  std::string PickSPR(const std::string& cur) { return Pick(TResKind::SPR, cur).Value; }
  std::string PickPAR(const std::string& cur) { return Pick(TResKind::PAR, cur).Value; }
  std::string PickPER(const std::string& cur) { return Pick(TResKind::PER, cur).Value; }
  std::string PickCutscene(const std::string& cur) { return Pick(TResKind::Cutscene, cur).Value; }
  std::string PickLayer(const std::string& cur) { return Pick(TResKind::Layer, cur).Value; }
  TPicked<std::string> Pick(TResKind kind, const std::string& current);

  // A value of that COG type among the placed COGs (see IPickers::PickCOGValue).
  bool PickCOGValue(int& cogIndex, int& valueIndex, int cogType);
  // The next showing offers a colormap choice preset to name.
  void SetCMP(const std::string& name);

  // The preview told of each pick (not owned); none: no preview.
  void SetPreview(IResPreview* preview) { preview_ = preview; }

  // Selects the first group whose caption is caption (exactly), else the first group; empties
  // the mask without filtering and fills the list.
  void SelectGroup(const std::string& caption);
  // The groups as built by the last entry point.
  const TResGroups& Groups() const { return groups_; }
  // The group of a tree node, or none.
  const TResGroup* GroupOf(const QTreeWidgetItem* node) const;

  QTreeWidget* TVGroups;
  QListWidget* ResList;
  QLineEdit* EBResName;
  QLineEdit* EBMask;
  QLabel* Label1;
  QPushButton* BNOK;
  QPushButton* BNCancel;
  QToolButton* SBHelp;
  QLabel* LBDetails;
  QLabel* BMPreview;
  QPlainTextEdit* Memo;
  QComboBox* CBCMPs;
  QCheckBox* CB3DOPrev;
  QWidget* Panel3D;
  QScrollBar* SBYAW;
  QScrollBar* SBPCH;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  // What a click in the list does: the plain pick, or a template or model pick with its 3D view.
  enum class TClickMode { Plain, Template, Model };

  void ClearGroups();
  // Mirrors groups_ into the tree.
  void ShowGroups();
  // Fills the list from the current node's names through the mask.
  void FillList();
  // A click on a name: into EBResName, then previewed.
  void ResListClick();
  // Asks the preview for a name as the pick's kind shows it (a template by its model).
  void PreviewItem(const std::string& name);
  void EBResNameChange();
  void CBCMPsChange();
  void CB3DOPrevClick();
  void SBPCHChange();
  // Puts a name into EBResName without running its change handler.
  void SetNameQuietly(const QString& name);
  // The model preview controls shown or hidden, for template and model picks.
  void ShowModelControls(bool on);

  TResGroups groups_;
  IResPreview* preview_ = nullptr;
  TClickMode clickMode_ = TClickMode::Plain;
  std::string cmpName_;
  bool cmpWanted_ = false;
  bool listPressing_ = false; // a mouse button is down on the list
};

} // namespace mox
