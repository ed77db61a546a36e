/*
 * Qt window that shows the reports built by TErrorReport. The constructor registers the form as
 * the report's view and the destructor unregisters it; without a view, reports go to a message box
 * instead. ShowError hands the exception to the logic, which calls back ShowReport with the lines.
 * ShowReport fills the text, centres the window the first time and shows it. Save reads the lines
 * back from the text and passes them to SaveLog.
 */
#include "windows/errors/ErrForm.h"

#include "platform/QtText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace mox {

TErrForm::TErrForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("ErrForm");
  setWindowTitle("Unexpected Error");
  resize(680, 440);

  MMError = new QPlainTextEdit(this);
  MMError->setObjectName("MMError");
  MMError->setReadOnly(true);
  // No wrapping keeps each stack row on a single line.
  MMError->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The dump's columns line up only in a fixed-width font.
  MMError->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  BNCopy = new QPushButton("&Copy To Clipboard", this);
  BNCopy->setObjectName("BNCopy");
  // As the default button, Copy is what Enter triggers.
  BNCopy->setDefault(true);
  BNCopy->setAutoDefault(true);
  BNSave = new QPushButton("&Save to Mox.log", this);
  BNSave->setObjectName("BNSave");
  BNClose = new QPushButton("&Close", this);
  BNClose->setObjectName("BNClose");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {BNCopy, BNSave, BNClose})
    buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MMError, 1);
  layout->addLayout(buttons);

  connect(BNCopy, &QPushButton::clicked, this, &TErrForm::BNCopyClick);
  connect(BNSave, &QPushButton::clicked, this, &TErrForm::BNSaveClick);
  connect(BNClose, &QPushButton::clicked, this, &QWidget::close);
  // Without this registration, reports would go to a message box instead of this window.
  logic_.SetView(this);
}

TErrForm::~TErrForm() {
  logic_.SetView(nullptr);
}

void TErrForm::ShowError(const std::string& className, const std::string& message,
                         const std::string& where) {
  logic_.ShowError(className, message, where);
}

void TErrForm::ShowReport(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines)
    text << ToQString(line);
  MMError->setPlainText(text.join('\n'));
  // A window that is already visible only gets the new text and is raised; its position and focus
  // stay as they are.
  if (isHidden()) {
    // The first report comes up over the middle of the main window.
    if (!placed_ && parentWidget()) {
      placed_ = true;
      const QRect main = parentWidget()->window()->frameGeometry();
      move(main.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    BNCopy->setFocus();
  }
  raise();
}

std::vector<std::string> TErrForm::Lines() const {
  std::vector<std::string> lines;
  // Splitting on '\n' undoes the join in ShowReport, so Save writes exactly the lines the text
  // shows.
  for (const QString& line : MMError->toPlainText().split('\n'))
    lines.push_back(FromQString(line));
  return lines;
}

void TErrForm::BNCopyClick() {
  // copy takes only the selection, so everything is selected first; the selection stays visible
  // afterwards.
  MMError->selectAll();
  MMError->copy();
}

void TErrForm::BNSaveClick() {
  logic_.SaveLog(Lines());
}

} // namespace mox
