// The Tools window, the Level Header dialog, the about box and the error report on the real
// main window, wired as the program block wires them: F9 brings the Tools window up and its
// buttons change the selection with their undo records; F6 runs the Level Header dialog, which
// marks the level changed for any header value and has the 3D preview rebuilt only for a new
// master colormap; Help > About shows the version; an exception thrown in an event handler shows
// its report, naming where it was thrown.

#include "MainWindowFixture.h"
#include "ToolWindowPlace.h"

#include "../../level/FileFixtures.h"
#include "../FakeMainView.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/undo/Undo.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/geometry/VectorMath.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/model/Thing.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"
#include "windows/about/MoxAbout.h"
#include "windows/errors/ErrForm.h"
#include "windows/levelheader/LHEdit.h"
#include "windows/pickers/Pickers.h"
#include "windows/tools/ToolForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace mox {
namespace {

// The resource picker answering every pick with one name, and what it was asked.
class TOneNamePickers : public IPickers {
public:
  std::vector<std::pair<TResKind, std::string>> picks;
  TPicked<int32_t> EditFlags(TFlagKind, int32_t flags) override { return {flags, false}; }
  TPicked<int> PickMode(TSurfaceMode, int mode) override { return {mode, false}; }
  TPicked<std::string> PickResource(TResKind kind, const std::string& current) override {
    picks.emplace_back(kind, current);
    return {"picked.cmp", true};
  }
  bool PickCOGValue(int&, int&, int) override { return false; }
  void SetCMP(const std::string&) override {}
};

class ToolWindowsMenuTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    Main().SetPreview(&preview);
    Main().Changed = false;
  }
  void TearDown() override {
    Main().SetPreview(nullptr);
    TShownMainWindowTest::TearDown();
  }
  void PressInMap(Qt::Key key) {
    window->activateWindow();
    window->MapArea()->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(window->MapArea(), key);
  }
  // The text typed into an edit as the user does, replacing what it held.
  static void Type(QLineEdit* edit, const char* text) {
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
  }
  TJKSector* Sector0() { return Level->sectors[0]; }
  // Edit > Undo, the menu opened first as the user does.
  void Undo() {
    emit window->ActionOf("miEdit")->menu()->aboutToShow();
    window->ActionOf("miUndo")->trigger();
  }
  // The sector's vertex average.
  TVector Centre(const TJKSector* s) {
    TVector c;
    for (const TJKVertex* v : s->vertices) {
      c.x += v->x / s->vertices.Count();
      c.y += v->y / s->vertices.Count();
      c.z += v->z / s->vertices.Count();
    }
    return c;
  }

  TFakePreview preview;
};

TEST_F(ToolWindowsMenuTest, ToolWindowTransformsTheSelectionWithUndoRecords) {
  TToolForm tools(Main(), window.get());
  window->SetWindow(TMoxWindow::ToolWindow, &tools);
  ASSERT_TRUE(window->ActionOf("miToolWindow")->isEnabled());
  PressInMap(Qt::Key_F9);
  ASSERT_TRUE(tools.isVisible());
  EXPECT_EQ(tools.windowTitle(), "Tools");
  EXPECT_TRUE(test::LeavesTheBarsFree(*window, tools));
  EXPECT_EQ(tools.EBAngle->text(), "0");
  EXPECT_EQ(tools.EBSfactor->text(), "1");
  EXPECT_TRUE(tools.RBAxis[0]->isChecked());

  Main().SetMapMode(0);
  Main().SetCurSC(0);
  TJKSector* s = Sector0();
  const TVector c = Centre(s);
  const TVector v0 = s->vertices[0]->AsVector();
  const auto near = [](const TVector& a, const TVector& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 &&
           std::fabs(a.z - b.z) < 1e-9;
  };

  // Rotate with an empty angle: by 0, nothing moves.
  Type(tools.EBAngle, "");
  tools.BNRotate->click();
  EXPECT_TRUE(near(s->vertices[0]->AsVector(), v0));
  // A letter typed into a number field is refused; the field keeps its number.
  Type(tools.EBAngle, "90x");
  EXPECT_EQ(tools.EBAngle->text(), "90");
  tools.RBAxis[2]->click();
  tools.BNRotate->click();
  // About the sector's centre, as the transforms turn on the Z axis.
  TMatrix m;
  AxisRotation(m, 2, 90);
  TVector turned{v0.x - c.x, v0.y - c.y, v0.z - c.z};
  MatrixMulVector(m, turned);
  EXPECT_TRUE(
      near(s->vertices[0]->AsVector(), TVector{c.x + turned.x, c.y + turned.y, c.z + turned.z}));
  EXPECT_EQ(GetUndoName(), "Rotate sector(s)");
  Undo();
  EXPECT_TRUE(near(s->vertices[0]->AsVector(), v0));

  // Flip on the Y axis about the sector's centre.
  tools.RBAxis[1]->click();
  tools.BNFlip->click();
  EXPECT_NEAR(s->vertices[0]->y, 2 * c.y - v0.y, 1e-9);
  EXPECT_EQ(GetUndoName(), "Flip Sectors");
  Undo();

  // Scale by 2 with the textures: the sector doubles, its texture scales halve.
  const float uscale = s->surfaces[0]->UScale;
  Type(tools.EBSfactor, "2");
  tools.CBScaleTX->setChecked(true);
  tools.BNScale->click();
  EXPECT_NEAR(s->vertices[0]->x, c.x + 2 * (v0.x - c.x), 1e-9);
  EXPECT_FLOAT_EQ(s->surfaces[0]->UScale, uscale / 2);
  EXPECT_EQ(GetUndoName(), "Scale sector(s)");
  Undo();
  EXPECT_TRUE(near(s->vertices[0]->AsVector(), v0));
  // A factor of 0 is refused with the transforms' message, and nothing is recorded.
  const size_t records = UndoStack.size();
  Type(tools.EBSfactor, "0");
  tools.BNScale->click();
  ASSERT_FALSE(RecordedMessages().boxes.empty());
  EXPECT_EQ(RecordedMessages().boxes.back(),
            "Can't scale - the factor must be a number greater than 0");
  EXPECT_TRUE(near(s->vertices[0]->AsVector(), v0));
  EXPECT_EQ(UndoStack.size(), records);

  // Translate by the three deltas.
  Type(tools.EBDX, "1.5");
  Type(tools.EBDY, "-2");
  Type(tools.EBDZ, "0.25");
  tools.BNTranslate->click();
  EXPECT_TRUE(near(s->vertices[0]->AsVector(), TVector{v0.x + 1.5, v0.y - 2, v0.z + 0.25}));
  EXPECT_EQ(GetUndoName(), "Translate sectors");
  EXPECT_TRUE(Main().Changed);
  Undo();
  EXPECT_TRUE(near(s->vertices[0]->AsVector(), v0));

  tools.BNClose->click();
  EXPECT_FALSE(tools.isVisible());
  window->SetWindow(TMoxWindow::ToolWindow, nullptr);
}

// While the Tools window has the focus its own accelerators press its buttons and go to its
// fields, also those whose letter the main window's menu bar has too (Alt+T is "&Tools").
TEST_F(ToolWindowsMenuTest, ToolWindowAcceleratorsWorkWhileItHasTheFocus) {
  TToolForm tools(Main(), window.get());
  window->SetWindow(TMoxWindow::ToolWindow, &tools);
  PressInMap(Qt::Key_F9);
  ASSERT_TRUE(tools.isVisible());
  Main().SetMapMode(0);
  Main().SetCurSC(0);
  TJKSector* s = Sector0();
  const TVector v0 = s->vertices[0]->AsVector();
  Type(tools.EBDX, "1");
  Type(tools.EBAngle, "90");
  tools.RBAxis[2]->click();
  Type(tools.EBSfactor, "2");
  struct Case {
    Qt::Key key;
    const char* record; // the undo record of the button's command, or none
    QWidget* focus;     // where the focus goes
  };
  const Case cases[] = {{Qt::Key_T, "Translate sectors", tools.BNTranslate},
                        {Qt::Key_R, "Rotate sector(s)", tools.BNRotate},
                        {Qt::Key_S, "Scale sector(s)", tools.BNScale},
                        {Qt::Key_A, nullptr, tools.EBAngle},
                        {Qt::Key_X, nullptr, tools.EBDX},
                        {Qt::Key_Z, nullptr, tools.EBDZ}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    tools.activateWindow();
    tools.EBDY->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), tools.EBDY);
    QTest::keyClick(tools.EBDY, c.key, Qt::AltModifier);
    // A button's accelerator clicks it as a click with the mouse does, after showing it down.
    if (c.record) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !GetUndoName().empty(); }, 2000));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), c.focus);
    EXPECT_EQ(GetUndoName(), c.record ? c.record : "");
    if (c.record) {
      Undo();
    }
    EXPECT_EQ(s->vertices[0]->AsVector().x, v0.x);
  }
  // "&Flip" and "Scale &factor" share their letter: Alt+F goes from one to the other and
  // presses nothing.
  tools.activateWindow();
  tools.EBDY->setFocus();
  QTest::keyClick(tools.EBDY, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), tools.BNFlip);
  QTest::keyClick(tools.BNFlip, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), tools.EBSfactor);
  QTest::qWait(300);
  EXPECT_EQ(GetUndoName(), "");
  EXPECT_EQ(tools.EBSfactor->text(), "2");
  // Alt+C closes it.
  tools.activateWindow();
  tools.EBDY->setFocus();
  QTest::keyClick(tools.EBDY, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !tools.isVisible(); }, 2000));
  // With the focus back in the map, Alt+T is the main menu's again.
  PressInMap(Qt::Key_F9);
  window->activateWindow();
  window->MapArea()->setFocus();
  QCoreApplication::processEvents();
  QTest::keyClick(window->MapArea(), Qt::Key_T, Qt::AltModifier);
  QCoreApplication::processEvents();
  QWidget* popup = QApplication::activePopupWidget();
  EXPECT_NE(popup, nullptr);
  if (popup) popup->close();
  EXPECT_EQ(GetUndoName(), "");
  window->SetWindow(TMoxWindow::ToolWindow, nullptr);
}

TEST_F(ToolWindowsMenuTest, ToolWindowRefusesATransformWhoseResultWouldNotBeFinite) {
  TToolForm tools(Main(), window.get());
  window->SetWindow(TMoxWindow::ToolWindow, &tools);
  PressInMap(Qt::Key_F9);
  ASSERT_TRUE(tools.isVisible());
  Main().SetMapMode(0);
  Main().SetCurSC(0);
  TJKSector* s = Sector0();
  // An edit before, which Undo still names afterwards.
  Type(tools.EBDX, "1");
  tools.BNTranslate->click();
  ASSERT_EQ(GetUndoName(), "Translate sectors");
  const size_t records = UndoStack.size();
  const TVector v0 = s->vertices[0]->AsVector();
  const TTXVertex t0 = *s->surfaces[0]->TXVertices->GetItem(1);
  Main().Changed = false;

  // "3" and 38 zeros: a number the game holds, but the scaled geometry would not be.
  const std::string factor = "3" + std::string(38, '0');
  Type(tools.EBSfactor, factor.c_str());
  ASSERT_EQ(tools.EBSfactor->text().toStdString(), factor);
  tools.CBScaleTX->setChecked(false);
  tools.BNScale->click();
  ASSERT_FALSE(RecordedMessages().boxes.empty());
  EXPECT_EQ(RecordedMessages().boxes.back(),
            "Can't scale - the texture coordinates would not be finite");
  EXPECT_EQ(s->vertices[0]->AsVector().x, v0.x);
  EXPECT_EQ(s->surfaces[0]->TXVertices->GetItem(1)->u, t0.u);
  EXPECT_EQ(s->surfaces[0]->TXVertices->GetItem(1)->v, t0.v);
  EXPECT_EQ(UndoStack.size(), records);
  EXPECT_EQ(GetUndoName(), "Translate sectors");
  EXPECT_FALSE(Main().Changed);
  // Undo takes back the edit before.
  Undo();
  EXPECT_EQ(s->vertices[0]->x, v0.x - 1);
  window->SetWindow(TMoxWindow::ToolWindow, nullptr);
}

TEST_F(ToolWindowsMenuTest, ToolWindowMakesADoorAndStraightensEveryTexture) {
  TToolForm tools(Main(), window.get());
  window->SetWindow(TMoxWindow::ToolWindow, &tools);
  window->ActionOf("miToolWindow")->trigger();

  // Not in thing mode: refused.
  Main().SetMapMode(0);
  tools.BNMakeDoor->click();
  ASSERT_FALSE(RecordedMessages().boxes.empty());
  EXPECT_EQ(RecordedMessages().boxes.back(), "You must be in Thing mode");

  TThing* thing = Level->Things.Add(Level->NewThing());
  Level->RenumThings();
  Main().ThingAdded(thing);
  thing->X = 0.5;
  thing->Y = 0.5;
  Main().SetMapMode(3);
  Main().SetCurTH(thing->num);
  thing->BBox = {-0.1f, 0.1f, -0.1f, 0.1f, 0.0f, 0.4f};
  const int cogs = Level->Cogs.Count();
  tools.BNMakeDoor->click();
  EXPECT_EQ(thing->vals.IndexOfName("numframes"), 1);
  EXPECT_EQ(thing->Nframes(), 2);
  ASSERT_EQ(Level->Cogs.Count(), cogs + 1);
  EXPECT_EQ(Level->Cogs[cogs]->FileName, "00_door.cog");
  EXPECT_EQ(GetUndoName(), "Make door");
  Undo();
  EXPECT_EQ(thing->vals.IndexOfName("numframes"), -1);
  EXPECT_EQ(Level->Cogs.Count(), cogs);

  // Straighten: every surface's normal and plane anew, the preview rebuilt, no undo record.
  for (TJKSurface* f : Sector0()->surfaces)
    f->normal = TVector{0, 0, 0};
  Main().Changed = false;
  const size_t records = UndoStack.size();
  const int reloads = preview.reloads;
  EXPECT_EQ(tools.BNStraighten->text(), "Straighen All textures");
  tools.BNStraighten->click();
  EXPECT_EQ(Sector0()->surfaces[0]->normal.z, 1.0);
  EXPECT_EQ(preview.reloads, reloads + 1);
  EXPECT_TRUE(Main().Changed);
  EXPECT_EQ(UndoStack.size(), records);
  window->SetWindow(TMoxWindow::ToolWindow, nullptr);
}

// A thing of a template that gives no box, as the game's own templates give none, in the view
// the editor starts with: the door rises by its model's height.
TEST_F(ToolWindowsMenuTest, ToolWindowMakesADoorOfAThingWhoseTemplateGivesNoBox) {
  const moxtest::TempDir project;
  moxtest::WriteBytes(project / "lift.3do",
                      "3DO 2.1\r\nSECTION: GEOMETRYDEF\r\nRADIUS 1\r\nINSERT OFFSET 0 0 0\r\n"
                      "GEOSETS 1\r\nGEOSET 0\r\nMESHES 1\r\nMESH 0\r\nNAME lift\r\nRADIUS 1\r\n"
                      "GEOMETRYMODE 4\r\nLIGHTINGMODE 3\r\nTEXTUREMODE 3\r\nVERTICES 3\r\n"
                      "0: 0 0 0 0\r\n1: 0.5 0 0 0\r\n2: 0 0.25 0.75 0\r\n"
                      "TEXTURE VERTICES 0\r\nFACES 1\r\n0: -1 0x0 4 3 0 0 3 0, 0 1, 0 2, 0\r\n");
  SetProjectDir(project.Path() + "/");
  ASSERT_GE(TemplateLib->AddFromString("lift none model3d=lift.3do"), 0);
  TToolForm tools(Main(), window.get());
  window->SetWindow(TMoxWindow::ToolWindow, &tools);
  window->ActionOf("miToolWindow")->trigger();
  EXPECT_NE(Main().ThingView, 2);

  TThing* thing = Level->Things.Add(Level->NewThing());
  thing->Template = "lift";
  thing->X = 0.5;
  thing->Y = 0.5;
  Level->RenumThings();
  Main().ThingAdded(thing);
  Main().SetMapMode(3);
  Main().SetCurTH(thing->num);
  const size_t boxes = RecordedMessages().boxes.size();
  tools.BNMakeDoor->click();
  EXPECT_EQ(RecordedMessages().boxes.size(), boxes);
  ASSERT_EQ(thing->Nframes(), 2);
  double x, y, z, pch, yaw, rol;
  thing->vals.GetItem(thing->NextFrame(thing->NextFrame(-1)))->GetFrame(x, y, z, pch, yaw, rol);
  EXPECT_DOUBLE_EQ(z, thing->Z + 0.75);
  EXPECT_EQ(GetUndoName(), "Make door");
  window->SetWindow(TMoxWindow::ToolWindow, nullptr);
  Free3DO(thing->a3DO);
  TemplateLib->DeleteTemplate(TemplateLib->IndexOfName("lift"));
  SetProjectDir("");
}

TEST_F(ToolWindowsMenuTest, LevelHeaderMarksChangesAndRebuildsThePreviewForANewColormap) {
  TLHEdit header(Main(), window.get());
  window->SetWindow(TMoxWindow::LevelHeader, &header);
  ASSERT_TRUE(window->ActionOf("miLevelHeader")->isEnabled());
  Level->MasterCMP = "dflt.cmp";

  // Gravity typed (a letter refused while typing): the level is changed, the preview stays.
  QString shownGravity;
  test::WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<TLHEdit*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Level Header");
    shownGravity = dialog->Numbers[0]->text();
    Type(dialog->Numbers[0], "9.5q");
    EXPECT_EQ(dialog->Numbers[0]->text(), "9.5");
    dialog->BNOK->click();
  });
  PressInMap(Qt::Key_F6);
  EXPECT_EQ(shownGravity, "4");
  EXPECT_EQ(Level->Gravity, 9.5);
  EXPECT_TRUE(Main().Changed);
  EXPECT_EQ(preview.reloads, 0);

  // Cancel changes nothing.
  Main().Changed = false;
  test::WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<TLHEdit*>(w);
    ASSERT_NE(dialog, nullptr);
    Type(dialog->Numbers[0], "1");
    dialog->EBCMP->setText("gray.cmp");
    dialog->BNCancel->click();
  });
  window->ActionOf("miLevelHeader")->trigger();
  EXPECT_EQ(Level->Gravity, 9.5);
  EXPECT_EQ(Level->MasterCMP, "dflt.cmp");
  EXPECT_FALSE(Main().Changed);

  // "..." picks the colormap, starting from the field's name.
  TOneNamePickers pickers;
  SetPickers(&pickers);
  test::WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<TLHEdit*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->BNCMP->click();
    EXPECT_EQ(dialog->EBCMP->text(), "picked.cmp");
    dialog->BNCancel->click();
  });
  window->ActionOf("miLevelHeader")->trigger();
  SetPickers(nullptr);
  ASSERT_EQ(pickers.picks.size(), 1u);
  EXPECT_EQ(pickers.picks[0].first, TResKind::CMP);
  EXPECT_EQ(pickers.picks[0].second, "dflt.cmp");

  // The colormap only in another case: changed, no rebuild; another colormap: rebuilt.
  for (const auto& [cmp, reloads] : {std::pair{"DFLT.CMP", 0}, std::pair{"gray.cmp", 1}}) {
    Main().Changed = false;
    test::WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<TLHEdit*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->EBCMP->setText(cmp);
      dialog->BNOK->click();
    });
    window->ActionOf("miLevelHeader")->trigger();
    EXPECT_EQ(Level->MasterCMP, cmp);
    EXPECT_TRUE(Main().Changed);
    EXPECT_EQ(preview.reloads, reloads);
  }
  window->SetWindow(TMoxWindow::LevelHeader, nullptr);
}

TEST_F(ToolWindowsMenuTest, AboutBoxFromTheHelpMenuShowsTheVersion) {
  TMox_about about(window.get());
  window->SetWindow(TMoxWindow::About, &about);
  QString version;
  bool scrolling = false;
  test::WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<TMox_about*>(w);
    ASSERT_NE(box, nullptr);
    version = box->LBVersion->text();
    scrolling = box->Timer->isActive();
    box->BNOK->click();
  });
  window->ActionOf("miAbout")->trigger();
  EXPECT_EQ(version, "MOX Version 0.85 beta");
  EXPECT_TRUE(scrolling);
  EXPECT_FALSE(about.Timer->isActive());
  window->SetWindow(TMoxWindow::About, nullptr);
}

[[gnu::noinline]] void FailInAHandler() {
  throw EListError("Sector Index is out of bounds: 99");
}

TEST_F(ToolWindowsMenuTest, AnExceptionInAnEventHandlerShowsItsReport) {
  TErrForm errors(window.get());
  Main().Parts.ShowError = [&errors](const std::string& c, const std::string& m,
                                     const std::string& w) { errors.ShowError(c, m, w); };
  QTimer::singleShot(0, window.get(), [] { FailInAHandler(); });
  QCoreApplication::processEvents();
  ASSERT_TRUE(errors.isVisible());
  const std::vector<std::string> lines = errors.Lines();
  ASSERT_GT(lines.size(), 10u);
  const std::string head = "mox::EListError: Sector Index is out of bounds: 99 at ";
  ASSERT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].size(), head.size() + 16);
  EXPECT_NE(lines[0].substr(head.size()), "0000000000000000");
  EXPECT_EQ(lines.size(), 10u + kStackRows);
  // The editor goes on: the main window still takes its keys.
  EXPECT_TRUE(window->isVisible());
  Main().Parts.ShowError = nullptr;
}

} // namespace
} // namespace mox
