#pragma once
// Exception classes of the program. Every failure that stops an operation raises one of these
// with a message a user can read.

#include <stdexcept>
#include <string>

namespace mox {

// Base of every error the program raises on purpose.
class EMoxError : public std::runtime_error {
public:
  explicit EMoxError(const std::string& msg) : std::runtime_error(msg) {}
};

// An index outside a typed list ("Sector Index is out of bounds: 5").
class EListError : public EMoxError {
public:
  using EMoxError::EMoxError;
};

// A value that cannot be converted ("Invalid parameter type").
class EConvertError : public EMoxError {
public:
  using EMoxError::EMoxError;
};

// A file that cannot be opened, read or written.
class EInOutError : public EMoxError {
public:
  using EMoxError::EMoxError;
};

// A call of an operation that the object's class does not provide.
class EAbstractError : public EMoxError {
public:
  using EMoxError::EMoxError;
};

// The list error text with the first "%d" replaced by the index (or the index appended when the
// text has no "%d").
inline std::string FormatListError(const char* text, long long index) {
  std::string s(text);
  const std::string num = std::to_string(index);
  const auto at = s.find("%d");
  if (at == std::string::npos) return s + num;
  return s.replace(at, 2, num);
}

// Raises EListError with the list's text and the index, e.g. RaiseListError("Sector Index is out
// of bounds: %d", 5). Every list with an index check raises through here.
[[noreturn]] inline void RaiseListError(const char* text, long long index) {
  throw EListError(FormatListError(text, index));
}

// The error text of the lists that have no text of their own.
inline constexpr const char* kListIndexError = "List index out of bounds (%d)";

} // namespace mox
