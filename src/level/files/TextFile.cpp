#include "level/files/TextFile.h"

#include <algorithm>
#include <cstring>

namespace mox {

namespace {

// Puts p[0, n) into line. The copy goes through the C library's memcpy: the inline copy GCC makes
// of std::string::assign here, whose length it can bound, is a `rep movs`, slow to start on the
// short lines text files are made of.
[[gnu::noinline]] void CopyLine(std::string& line, const char* p, size_t n) {
  line.resize(n);
  std::memcpy(line.data(), p, n);
}

} // namespace

TTextFile::TTextFile(std::unique_ptr<TFile> file, int maxLine)
    : f(std::move(file)), MaxLine(std::max(maxLine, 1)) {
  f->Fseek(0);
  OpenSize = f->Fsize();
  Capacity = static_cast<int32_t>(std::clamp<int64_t>(OpenSize, 0, BufferSize));
  Buffer.reset(new char[static_cast<size_t>(Capacity) + 1]);
  FillBuffer();
}

void TTextFile::FClose() {
  if (f) {
    auto file = std::move(f);
    file->FClose();
  }
}

std::string TTextFile::GetFullName() const {
  return f ? f->GetFullName() : std::string();
}

int32_t TTextFile::FSize() const {
  return f ? f->Fsize() : 0;
}

int32_t TTextFile::FPos() const {
  return f ? static_cast<int32_t>(ReadPos - BufLen + BufPos) : 0;
}

int32_t TTextFile::Progress(int32_t total) const {
  // Readers ask often; the size the file had when it was opened serves, without a system call.
  const int64_t size = f ? OpenSize : 0;
  if (size <= 0) return 0;
  const int64_t p = std::clamp<int64_t>(FPos(), 0, size);
  return static_cast<int32_t>(p * total / size);
}

void TTextFile::FillBuffer() {
  int32_t got = 0;
  FileLeft = 0;
  if (f) {
    const int64_t left = int64_t{f->Fsize()} - ReadPos;
    const auto n = static_cast<int32_t>(std::clamp<int64_t>(left, 0, Capacity));
    if (n > 0) got = std::clamp(f->Fread(Buffer.get(), n), 0, n);
    ReadPos += got;
    // A read that gives nothing ends the file, whatever its size says.
    FileLeft = got == 0 ? 0 : left - got;
  }
  BufPos = 0;
  BufLen = got;
  Buffer[static_cast<size_t>(got)] = '\0';
  NextLF = NextCR = -2;
}

int TTextFile::FindByte(char c, int from, int& known) {
  // The answer of the last search holds while it lies ahead, or when it found none.
  if (known == -1 || known >= from) return known;
  if (from >= BufLen) return -1;
  const void* p = std::memchr(Buffer.get() + from, c, static_cast<size_t>(BufLen - from));
  known = p ? static_cast<int>(static_cast<const char*>(p) - Buffer.get()) : -1;
  return known;
}

int TTextFile::FindEol(int from) {
  const int lf = FindByte('\n', from, NextLF);
  const int cr = FindByte('\r', from, NextCR);
  if (cr < 0) return lf;
  return lf < 0 || cr < lf ? cr : lf;
}

void TTextFile::PassEol() {
  const bool cr = Buffer[static_cast<size_t>(BufPos)] == '\r';
  ++BufPos;
  if (BufPos == BufLen) FillBuffer();
  // A CR and the LF after it, in this fill or at the start of the next, end one line.
  if (cr && BufPos < BufLen && Buffer[static_cast<size_t>(BufPos)] == '\n') {
    ++BufPos;
    if (BufPos == BufLen) FillBuffer();
  }
}

void TTextFile::SkipEol() {
  int i = FindEol(BufPos);
  while (i < 0) {
    FillBuffer();
    if (Eof()) return;
    i = FindEol(0);
  }
  BufPos = i;
  PassEol();
}

std::string TTextFile::Readln() {
  std::string line;
  ReadlnTo(line);
  return line;
}

void TTextFile::ReadlnTo(std::string& line) {
  ++LineNo;
  line.clear();
  if (BufPos == BufLen) FillBuffer();
  if (Eof()) return;

  const int eol = FindEol(BufPos);
  if (eol >= 0) {
    const int take = std::min(eol - BufPos, MaxLine);
    CopyLine(line, Buffer.get() + BufPos, static_cast<size_t>(take));
    if (take < eol - BufPos) {
      // A line cut at the longest length: the rest of it is passed over.
      BufPos += take;
      SkipEol();
      return;
    }
    BufPos = eol;
    PassEol();
    return;
  }

  // The line runs past the end of the buffer.
  const int take = std::min(BufLen - BufPos, MaxLine);
  CopyLine(line, Buffer.get() + BufPos, static_cast<size_t>(take));
  FillBuffer();
  if (Eof()) return;
  int m = FindEol(0);
  if (m < 0) m = BufLen;
  if (static_cast<int>(line.size()) + m > MaxLine) m = MaxLine - static_cast<int>(line.size());
  line.append(Buffer.get(), static_cast<size_t>(m));
  BufPos = m;
  SkipEol();
}

std::string_view TTextFile::ReadlnView(std::string& spill) {
  if (BufPos == BufLen) FillBuffer();
  if (BufLen != 0) {
    const int eol = FindEol(BufPos);
    // A CR that ends the buffer may have its LF in the next fill, which must wait.
    if (eol >= 0 && eol - BufPos <= MaxLine &&
        (Buffer[static_cast<size_t>(eol)] == '\n' || eol + 1 < BufLen)) {
      // The whole line lies in the buffer. The buffer is refilled by the next read, not now,
      // so that the view stays valid until then.
      ++LineNo;
      const char* const p = Buffer.get() + BufPos;
      const auto n = static_cast<size_t>(eol - BufPos);
      BufPos = eol + 1;
      if (Buffer[static_cast<size_t>(eol)] == '\r' && Buffer[static_cast<size_t>(BufPos)] == '\n')
        ++BufPos;
      return std::string_view(p, n);
    }
  }
  ReadlnTo(spill);
  return spill;
}

void TLECTextFile::ReadlnTo(std::string& line) {
  TTextFile::ReadlnTo(line);
  const size_t hash = line.find('#');
  if (hash != std::string::npos) line.erase(hash);
}

} // namespace mox
