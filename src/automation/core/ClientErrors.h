#pragma once
// The editor's Error messages during a client's call, answered to the client instead of shown in
// a message box: a modal box would hold the call, and every later call of every client, until
// someone closes it, and a client started without a user never gets its answer.

#include "level/base/Messages.h"

#include <string>
#include <vector>

namespace mox {

// While it lives, the message log's Error box (captioned "Error", with an OK button alone) is not
// shown: its text is kept for the call to raise, and its line still goes to the Messages window.
// Every other box (a question) goes to the message box installed before.
class TErrorsToClient : public IMessageBox {
public:
  TErrorsToClient();
  ~TErrorsToClient() override;
  TErrorsToClient(const TErrorsToClient&) = delete;
  TErrorsToClient& operator=(const TErrorsToClient&) = delete;

  int Show(const std::string& text, const std::string& caption, int flags) override;

  bool Empty() const { return errors_.empty(); }
  // The texts kept, each without its leading and trailing blanks, joined by "; ".
  std::string Text() const;

private:
  IMessageBox* previous_;
  std::vector<std::string> errors_;
};

} // namespace mox
