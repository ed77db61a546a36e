#pragma once
// Fixtures of the picker tests (here and on the main window): a synthetic game installation and
// project folder (file names in mixed case), running a modal dialog with a scripted answer, and a
// preview that records what the picker asks of it.

#include "../../level/FileFixtures.h"
#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"
#include "level/formats/images/Colormap.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "windows/pickers/ResPreview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace moxtest {

// Runs action inside the next modal dialog's event loop, once the dialog is shown; a dialog
// still open ten seconds later is cancelled, so a failing test ends instead of hanging.
inline void WhenShown(QDialog& dialog, std::function<void()> action) {
  auto* timer = new QTimer(&dialog);
  auto* started = new QElapsedTimer();
  started->start();
  QObject::connect(timer, &QTimer::destroyed, [started] { delete started; });
  QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, timer, started, action] {
    if (action && dialog.isVisible() && !timer->property("done").toBool()) {
      timer->setProperty("done", true);
      action();
    }
    const bool done = timer->property("done").toBool();
    if ((done && !dialog.isVisible()) || started->elapsed() > 10000) {
      if (dialog.isVisible()) dialog.reject();
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(1);
}

// A left-button mouse event of that type at a point of the widget.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &event);
}

// A left-button click (press and release) at a point of the widget, its centre by default.
inline void Click(QWidget* w, QPoint at = QPoint(-1, -1)) {
  if (at.x() < 0) at = w->rect().center();
  SendMouse(w, QEvent::MouseButtonPress, at);
  SendMouse(w, QEvent::MouseButtonRelease, at);
}

// A double click as the window system sends it: press, release, double click, release.
inline void DoubleClick(QWidget* w, QPoint at) {
  Click(w, at);
  SendMouse(w, QEvent::MouseButtonDblClick, at);
  SendMouse(w, QEvent::MouseButtonRelease, at);
}

// Clicks (or double-clicks) the row of an item view.
inline void ClickRow(QAbstractItemView* view, const QModelIndex& index, bool twice = false) {
  const QPoint at = view->visualRect(index).center();
  if (twice)
    DoubleClick(view->viewport(), at);
  else
    Click(view->viewport(), at);
}

// A key press and release with the text it types.
inline void KeyClick(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &release);
}

// Types text key by key into the widget.
inline void TypeText(QWidget* w, const QString& text) {
  for (QChar c : text)
    KeyClick(w, c.toUpper().unicode(), QString(c));
}

// A Jedi Knight installation and a project folder below a temporary folder, with the game mode,
// the project folder and the editor's data folder (BaseDir + "MoxData") pointing there. The
// application object is the test's own.
class TPickerWorld {
public:
  TPickerWorld() {
    mox::ResetSettings();
    mox::ResetMessages();
    mox::ResetGameMode();
    mox::FreeContainerCache();
    mox::ForgetMissingColormaps();
    mox::ResetLevel();
    mox::JKDir = tmp.Path() + "/Games/JK/";
    mox::CDDir = tmp.Path() + "/CD/";
    mox::MOTSDir = tmp.Path() + "/Games/MOTS/";
    mox::MOTSCDDir = tmp.Path() + "/MotsCD/";
    mox::BaseDir = tmp.Path() + "/Prog/";
    mox::SetProjectDir(tmp.Path() + "/Proj/");
    mox::InitTemplateLib();
    mox::TemplateLib->Clear();
  }
  ~TPickerWorld() {
    mox::FreeContainerCache();
    mox::ResetGameMode();
    mox::SetProjectDir("");
    mox::TemplateLib->Clear();
    mox::ResetSettings();
    mox::ResetMessages();
    mox::ResetLevel();
  }
  TPickerWorld(const TPickerWorld&) = delete;
  TPickerWorld& operator=(const TPickerWorld&) = delete;

  // Writes a file below the temporary folder (path with '/').
  void Put(const std::string& rel, const std::string& bytes = "x") { WriteBytes(tmp / rel, bytes); }

  // The entries of the main resource container that MakeGame writes by default.
  static Entries MainResources() {
    return {
        {"mat\\Wall.MAT", "m"},       {"mat\\dflt.mat", "m"},        {"3do\\mat\\Gun.mat", "m"},
        {"3do\\Ky.3DO", "3"},         {"3do\\key\\Walk.KEY", "k"},   {"cog\\Door.cog", "c"},
        {"misc\\cmp\\dflt.cmp", "c"}, {"misc\\cmp\\Sky.CMP", "c"},   {"misc\\pup\\Ky.pup", "p"},
        {"misc\\snd\\Ky.snd", "s"},   {"misc\\spr\\Dot.SPR", "s"},   {"misc\\par\\Smoke.par", "p"},
        {"misc\\per\\Walk.per", "p"}, {"misc\\ai\\Trooper.ai", "a"}, {"voiceuu\\Uu.wav", "w"},
    };
  }

  // The game's containers: the sounds in RES1HI.GOB, the main resources in res2.gob.
  void MakeGame(const Entries& mainResources = MainResources()) {
    Put("games/jk/resource/RES1HI.GOB",
        MakeGob2({{"sound\\Door.wav", "w"}, {"voice\\Hello.WAV", "w"}}));
    Put("games/jk/resource/res2.gob", MakeGob2(mainResources));
    Put("games/jk/episode/JK1.GOB", MakeGob2({}));
    Put("games/jk/resource/jk1mp.gob", MakeGob2({}));
    Put("games/jk/resource/jk1ctf.gob", MakeGob2({}));
    mox::SetMotsMode(0);
    mox::ResetMessages();
  }

  // Loose files of the project, in mixed case, in its folder and its subfolders (one spelling
  // per folder: the disk tells folders apart by case).
  void MakeProject() {
    for (const char* rel :
         {"Proj/MyWall.MAT",        "Proj/Mat/Floor.mat",     "Proj/3DO/MAT/Knob.MAT",
          "Proj/Box.3do",           "Proj/3DO/Crate.3DO",     "Proj/cog/Lift.COG",
          "Proj/Trap.cog",          "Proj/SOUND/Beep.WAV",    "Proj/voice/Talk.wav",
          "Proj/3DO/KEY/Open.key",  "Proj/Misc/pup/Mine.PUP", "Proj/Misc/Snd/Mine.snd",
          "Proj/Misc/SPR/Star.spr", "Proj/Misc/par/Fog.PAR",  "Proj/Misc/per/Mine.per",
          "Proj/Misc/ai/Guard.AI2", "Proj/Misc/cmp/Mine.cmp", "Proj/Intro.SMK",
          "Proj/Level.jkl",         "Proj/Notes.txt"})
      Put(rel);
  }

  TempDir tmp;
};

// Records what the picker asks of its preview.
class TRecordingPreview : public mox::IResPreview {
public:
  void Start(QLabel*, QLabel*, QPlainTextEdit*) override { Calls.push_back("Start"); }
  void Stop() override { Calls.push_back("Stop"); }
  void Preview(const std::string& name) override { Calls.push_back("Preview " + name); }
  void SetCMP(const std::string& name) override { Calls.push_back("SetCMP " + name); }
  void CreateModelPreviewer(QWidget*) override { Calls.push_back("CreateModelPreviewer"); }
  void FreeModelPreviewer() override { Calls.push_back("FreeModelPreviewer"); }
  void SetModelPreviewEnabled(bool on) override {
    Calls.push_back(on ? "ModelPreview on" : "ModelPreview off");
  }
  void SetModelPreviewAngles(double pitch, double yaw) override {
    Calls.push_back("Angles " + std::to_string(int(pitch)) + " " + std::to_string(int(yaw)));
  }

  std::vector<std::string> Calls;
};

} // namespace moxtest
