#pragma once
// Little-endian byte writer and reader for the packed records of undo and the clipboard. Every
// number is narrowed with a range check and every read is checked against the bytes that are
// there, so a record is never written wrong or read past its end.

#include "level/base/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

// A number that does not fit the field it is written to.
class ERangeError : public EMoxError {
public:
  using EMoxError::EMoxError;
};

// Appends little-endian fields to a byte buffer.
class TByteWriter {
public:
  // Raises ERangeError when v is outside the field's range.
  void WriteU8(int v);
  void WriteI16(int v);
  void WriteU16(int v);
  void WriteI32(int32_t v);
  void WriteU32(uint32_t v);
  // A double as an IEEE single; raises ERangeError for a finite value beyond the single range.
  void WriteF32(double v);
  void WriteF64(double v);
  // A text field of n bytes: the text cut to n characters, then zero bytes to the field's end.
  void WriteText(std::string_view s, int n);
  // Raw bytes as they are.
  void WriteBytes(std::string_view s);

  std::size_t Size() const { return buf_.size(); }
  const std::vector<uint8_t>& Bytes() const { return buf_; }
  std::vector<uint8_t> Take() { return std::move(buf_); }

private:
  void PutLE(uint64_t bits, int bytes);
  std::vector<uint8_t> buf_;
};

// Reads little-endian fields from a byte range it does not own. Reading past the end raises
// EMoxError and reads nothing.
class TByteReader {
public:
  TByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  explicit TByteReader(const std::vector<uint8_t>& v) : TByteReader(v.data(), v.size()) {}

  int ReadU8();
  int ReadI16();
  int ReadU16();
  int32_t ReadI32();
  uint32_t ReadU32();
  float ReadF32();
  double ReadF64();
  // A text field of n bytes, read up to its first zero byte or its end.
  std::string ReadText(int n);
  // n raw bytes.
  std::string ReadBytes(std::size_t n);
  void Skip(std::size_t n);

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ == size_; }

private:
  void Need(std::size_t n) const;
  uint64_t GetLE(int bytes);
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

} // namespace mox
