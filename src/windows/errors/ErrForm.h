#pragma once
// The error report window ("Unexpected Error"): the report of the last exception that reached
// the event loop in a read-only text, with Copy To Clipboard, Save to Mox.log and Close. The
// report is TErrorReport's; this is the thin Qt form over it. It is created early, right after
// the main window, so that every later failure finds it.

#include "windows/errors/ErrorReport.h"

#include <QWidget>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace mox {

class TErrForm : public QWidget, public IErrorView {
  Q_OBJECT
public:
  explicit TErrForm(QWidget* parent = nullptr);
  ~TErrForm() override;

  // Builds the report of the exception, puts it into the text and shows the window when it is
  // hidden. Never raises.
  void ShowError(const std::string& className, const std::string& message,
                 const std::string& where);

  TErrorReport& Logic() { return logic_; }
  // The text's lines.
  std::vector<std::string> Lines() const;

  // IErrorView
  void ShowReport(const std::vector<std::string>& lines) override;

  QPlainTextEdit* MMError;
  QPushButton* BNCopy;
  QPushButton* BNSave;
  QPushButton* BNClose;

public slots:
  void BNCopyClick();
  void BNSaveClick();

private:
  TErrorReport logic_;
  bool placed_ = false;
};

} // namespace mox
