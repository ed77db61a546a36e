#pragma once
// One Error box for an operation that may report many: a damaged file read line by line would
// otherwise open a box for each bad line, one after the other.

#include "level/base/Messages.h"

#include <string>
#include <vector>

namespace mox {

// While it lives, the message log's Error boxes (captioned "Error", with an OK button alone) are
// held, and their lines still go to the Messages window at once; every other box goes to the
// message box installed before. When it ends, the box installed before shows what was held: one
// Error as it is, several as one box that counts them, names the operation and gives the first.
class TOneErrorBox : public IMessageBox {
public:
  // `operation` names what runs in words that follow "while", such as "importing x.asc".
  explicit TOneErrorBox(std::string operation);
  ~TOneErrorBox() override;
  TOneErrorBox(const TOneErrorBox&) = delete;
  TOneErrorBox& operator=(const TOneErrorBox&) = delete;

  int Show(const std::string& text, const std::string& caption, int flags) override;

private:
  IMessageBox* previous_;
  std::string operation_;
  std::vector<std::string> held_;
};

} // namespace mox
