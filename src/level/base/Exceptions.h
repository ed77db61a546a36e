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

// Raises EListError with `what` followed by the index, e.g. ListIndexError("Sector Index is out
// of bounds: ", 5).
[[noreturn]] inline void ListIndexError(const char* what, long long index) {
  throw EListError(std::string(what) + std::to_string(index));
}

} // namespace mox
