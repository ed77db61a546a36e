/*
 * Writes and reads little-endian fixed-width fields in a byte buffer. The writer throws
 * ERangeError when a value does not fit its width, and the reader throws EMoxError when fewer
 * bytes remain than a field needs. Text fields have a fixed width: they are padded with zero bytes
 * on write and cut at the first zero byte on read.
 */
#include "editor/undo/ByteStream.h"

#include <bit>
#include <cfloat>
#include <cmath>

namespace mox {

namespace {
[[noreturn]] void RangeError(long long v, const char* field) {
  throw ERangeError("Range check error: " + std::to_string(v) + " does not fit " + field);
}
} // namespace

// Lowest byte first: 0x1234 written in two bytes appends 0x34, then 0x12.
void TByteWriter::PutLE(uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i)
    buf_.push_back(static_cast<uint8_t>((bits >> (8 * i)) & 0xFF));
}

void TByteWriter::WriteU8(int v) {
  if (v < 0 || v > 255) RangeError(v, "a byte");
  PutLE(static_cast<uint64_t>(v), 1);
}

void TByteWriter::WriteI16(int v) {
  if (v < -32768 || v > 32767) RangeError(v, "a 16-bit signed field");
  // Two's complement through int16_t, so -1 is stored as 0xFF 0xFF.
  PutLE(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
}

void TByteWriter::WriteU16(int v) {
  if (v < 0 || v > 65535) RangeError(v, "a 16-bit unsigned field");
  PutLE(static_cast<uint64_t>(v), 2);
}

void TByteWriter::WriteI32(int32_t v) {
  PutLE(static_cast<uint32_t>(v), 4);
}

void TByteWriter::WriteU32(uint32_t v) {
  PutLE(v, 4);
}

void TByteWriter::WriteF32(double v) {
  // Only finite values beyond float's range are refused; infinities and NaN pass through the cast.
  if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) {
    throw ERangeError("Range check error: a number does not fit a single");
  }
  PutLE(std::bit_cast<uint32_t>(static_cast<float>(v)), 4);
}

void TByteWriter::WriteF64(double v) {
  PutLE(std::bit_cast<uint64_t>(v), 8);
}

void TByteWriter::WriteText(std::string_view s, int n) {
  // A width of zero or less writes nothing, and longer text is cut to the width: "abcdef" in 4
  // gives abcd, while "ab" in 4 gives ab and two zero bytes.
  const std::size_t field = n > 0 ? static_cast<std::size_t>(n) : 0;
  const std::size_t len = s.size() < field ? s.size() : field;
  buf_.insert(buf_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(len));
  buf_.insert(buf_.end(), field - len, 0);
}

void TByteWriter::WriteBytes(std::string_view s) {
  buf_.insert(buf_.end(), s.begin(), s.end());
}

void TByteReader::Need(std::size_t n) const {
  // Written as a subtraction so that a large n cannot overflow; every advance of pos_ follows a
  // Need, so pos_ stays within size_.
  if (n > size_ - pos_) {
    throw EMoxError("Record data ends early: " + std::to_string(n) + " bytes needed at offset " +
                    std::to_string(pos_) + ", " + std::to_string(size_ - pos_) + " left");
  }
}

uint64_t TByteReader::GetLE(int bytes) {
  Need(static_cast<std::size_t>(bytes));
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(data_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
  pos_ += static_cast<std::size_t>(bytes);
  return v;
}

int TByteReader::ReadU8() {
  return static_cast<int>(GetLE(1));
}

int TByteReader::ReadI16() {
  // Sign-extends the 16 bits, so 0xFF 0xFF reads as -1.
  return static_cast<int16_t>(static_cast<uint16_t>(GetLE(2)));
}

int TByteReader::ReadU16() {
  return static_cast<int>(GetLE(2));
}

int32_t TByteReader::ReadI32() {
  return static_cast<int32_t>(static_cast<uint32_t>(GetLE(4)));
}

uint32_t TByteReader::ReadU32() {
  return static_cast<uint32_t>(GetLE(4));
}

float TByteReader::ReadF32() {
  return std::bit_cast<float>(static_cast<uint32_t>(GetLE(4)));
}

double TByteReader::ReadF64() {
  return std::bit_cast<double>(GetLE(8));
}

std::string TByteReader::ReadText(int n) {
  const std::size_t field = n > 0 ? static_cast<std::size_t>(n) : 0;
  Need(field);
  const char* p = reinterpret_cast<const char*>(data_ + pos_);
  std::size_t len = 0;
  // The string ends at the first zero byte, or fills the whole field if there is none.
  while (len < field && p[len] != '\0')
    ++len;
  // The whole field is consumed, whatever the length of the string.
  pos_ += field;
  return std::string(p, len);
}

std::string TByteReader::ReadBytes(std::size_t n) {
  Need(n);
  std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
  return s;
}

void TByteReader::Skip(std::size_t n) {
  Need(n);
  pos_ += n;
}

} // namespace mox
