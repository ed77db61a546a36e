// A library that the test suite preloads (LD_PRELOAD) into a fuzz target it replays, and so into
// every program the target starts. When MOX_FUZZ_WATCH_LOG names a file and MOX_FUZZ_WATCH_DIR a
// folder, every change to the file system outside that folder (an open for writing or with
// O_CREAT, O_TRUNC or O_TMPFILE, a create, rename, link, symlink, mkdir, mknod, truncate, unlink,
// rmdir or remove, a temporary file made by mkstemp and its kin, mkdtemp or tmpfile) is refused
// with EACCES, so that the run changes nothing outside its folder, and is appended to the log as
//     write <tab> pid <tab> program <tab> operation <tab> path
// with the same on standard error. Paths are taken as the kernel takes them: relative to the
// current folder or to the folder of the descriptor given, through the symbolic links that exist.
// The devices below /dev (except /dev/shm and /dev/mqueue) and /proc are not files and pass. On
// start every process appends "start <tab> pid <tab> program", so that the replay knows the
// library watched. Bytes below 0x20 and from 0x7f, '\', ';', '[' and ']' of a logged program or
// path are written as \xHH, so that each line is one list of plain fields. Without both variables
// the library does nothing.
//
// It is built without the sanitizers: it only passes calls on.

// The calls are taken under their own names: no large-file renames, no fortified inline wrappers.
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace {

// The settings read once from the environment (the first call made in the process may come
// before this library's constructor).
struct TWatch {
  bool active = false;
  std::string dir;     // the folder allowed, made absolute and cleaned of "." and ".."
  std::string realDir; // the same through its symbolic links
  std::string log;     // the log file
  std::string program; // this process's program file
};

std::string Normalised(const std::string& abs);

const TWatch& Watch() {
  static const TWatch watch = [] {
    TWatch w;
    const char* dir = getenv("MOX_FUZZ_WATCH_DIR");
    const char* log = getenv("MOX_FUZZ_WATCH_LOG");
    if (!dir || !*dir || !log || !*log) return w;
    w.active = true;
    w.dir = Normalised(dir);
    char buffer[PATH_MAX];
    w.realDir = realpath(dir, buffer) ? std::string(buffer) : w.dir;
    w.log = log;
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    w.program = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("?");
    return w;
  }();
  return watch;
}

// The next definition of a call: the C library's, or a sanitizer's in front of it.
template <class F> F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
#define MOX_NEXT(name, type) static const auto next = Next<type>(name)

// The path made absolute and cleaned of ".", ".." and repeated slashes, as text only.
std::string Normalised(const std::string& abs) {
  std::string out;
  size_t i = 0;
  while (i <= abs.size()) {
    size_t j = abs.find('/', i);
    if (j == std::string::npos) j = abs.size();
    const std::string part = abs.substr(i, j - i);
    if (part == "..") {
      const size_t slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (!part.empty() && part != ".") {
      out += '/';
      out += part;
    }
    i = j + 1;
  }
  return out.empty() ? "/" : out;
}

// The folder a path relative to `dirfd` starts from, or "" when it is not known.
std::string BaseOf(int dirfd) {
  char buffer[PATH_MAX];
  if (dirfd == AT_FDCWD) return getcwd(buffer, sizeof buffer) ? std::string(buffer) : "";
  const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
  const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
  return n > 0 && buffer[0] == '/' ? std::string(buffer, static_cast<size_t>(n)) : "";
}

bool Below(const std::string& path, const std::string& dir) {
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
         (dir == "/" || path[dir.size()] == '/');
}

// Where the call lands: `shown` is the path as written, made absolute; true when it lies below
// the folder allowed (or is one that is not a file).
bool Allowed(int dirfd, const char* path, bool follow, bool mayBeDir, std::string& shown) {
  const TWatch& w = Watch();
  std::string raw = path;
  if (raw[0] != '/') {
    const std::string base = BaseOf(dirfd);
    raw = (base.empty() ? std::string("?") : base) + "/" + raw;
  }
  shown = Normalised(raw);
  if (Below(shown, "/proc") ||
      (Below(shown, "/dev") && !Below(shown, "/dev/shm") && !Below(shown, "/dev/mqueue")))
    return true;
  // Through the links that exist: the whole path when the call follows a last link and the
  // file is there, else the folder that holds it; a last link that leads nowhere is followed to
  // the file it would make.
  char buffer[PATH_MAX];
  for (int links = 0; follow && links < 40; ++links) {
    const ssize_t n = readlink(raw.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) break;
    const std::string target(buffer, static_cast<size_t>(n));
    raw = target[0] == '/' ? target : raw.substr(0, raw.rfind('/') + 1) + target;
  }
  std::string real;
  if (follow && realpath(raw.c_str(), buffer)) {
    real = buffer;
  } else {
    std::string trimmed = raw;
    while (trimmed.size() > 1 && trimmed.back() == '/')
      trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    const std::string name = trimmed.substr(slash + 1);
    const std::string parent = slash == 0 ? "/" : trimmed.substr(0, slash);
    if (name == "." || name == "..") {
      if (realpath(trimmed.c_str(), buffer)) real = buffer;
    } else if (realpath(parent.c_str(), buffer)) {
      real = std::string(buffer) + (std::string(buffer) == "/" ? "" : "/") + name;
    }
  }
  if (real.empty()) return Below(shown, w.dir) || Below(shown, w.realDir);
  if (real != shown) shown += " (" + real + ")";
  // mkdir of the folder itself changes nothing: it is there.
  return Below(real, w.realDir) || (mayBeDir && real == w.realDir);
}

std::string Escaped(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) {
    if (c < 0x20 || c >= 0x7f || c == '\\' || c == ';' || c == '[' || c == ']') {
      char hex[5];
      snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Append(const std::string& line) {
  MOX_NEXT("open", int (*)(const char*, int, ...));
  if (!next) return;
  const int fd = next(Watch().log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // One write of a short line: lines of several processes do not mix.
  ssize_t n = write(fd, line.data(), line.size());
  (void)n;
  close(fd);
}

void Record(const char* op, const std::string& shown) {
  const TWatch& w = Watch();
  const std::string pid = std::to_string(getpid());
  Append("write\t" + pid + "\t" + Escaped(w.program) + "\t" + op + "\t" + Escaped(shown) + "\n");
  const std::string note = "Refused outside the fuzz target's folder " + w.dir + ": " + op + " " +
                           Escaped(shown) + " (" + Escaped(w.program) + ", process " + pid + ")\n";
  ssize_t n = write(STDERR_FILENO, note.data(), note.size());
  (void)n;
}

// True when the call may go on; else it is recorded and errno is EACCES. errno is kept when it
// may go on.
bool May(const char* op, int dirfd, const char* path, bool follow = false, bool mayBeDir = false) {
  // An empty path names no file: the call fails by itself.
  if (!Watch().active || !path || !*path) return true;
  const int saved = errno;
  std::string shown;
  if (Allowed(dirfd, path, follow, mayBeDir, shown)) {
    errno = saved;
    return true;
  }
  Record(op, shown);
  errno = EACCES;
  return false;
}

bool OpenWrites(int flags) {
  return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0 ||
         (flags & O_TMPFILE) == O_TMPFILE;
}

bool NeedsMode(int flags) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

bool ModeWrites(const char* mode) {
  return mode && strpbrk(mode, "wa+") != nullptr;
}

bool MayOpen(const char* op, int dirfd, const char* path, int flags) {
  return !OpenWrites(flags) || May(op, dirfd, path, (flags & O_NOFOLLOW) == 0);
}

// The folder of a template of mkstemp and its kin.
bool MayTemplate(const char* op, const char* tmpl) {
  return May(op, AT_FDCWD, tmpl);
}

__attribute__((constructor)) void Started() {
  const TWatch& w = Watch();
  if (w.active) Append("start\t" + std::to_string(getpid()) + "\t" + Escaped(w.program) + "\n");
}

} // namespace

#define MOX_MODE_ARG(flags)                                                                        \
  int mode = 0;                                                                                    \
  if (NeedsMode(flags)) {                                                                          \
    va_list ap;                                                                                    \
    va_start(ap, flags);                                                                           \
    mode = va_arg(ap, int);                                                                        \
    va_end(ap);                                                                                    \
  }

extern "C" {

int open(const char* path, int flags, ...) {
  MOX_MODE_ARG(flags);
  MOX_NEXT("open", int (*)(const char*, int, ...));
  if (!MayOpen("open", AT_FDCWD, path, flags)) return -1;
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  MOX_MODE_ARG(flags);
  MOX_NEXT("open64", int (*)(const char*, int, ...));
  if (!MayOpen("open", AT_FDCWD, path, flags)) return -1;
  return next(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  MOX_MODE_ARG(flags);
  MOX_NEXT("openat", int (*)(int, const char*, int, ...));
  if (!MayOpen("openat", dirfd, path, flags)) return -1;
  return next(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  MOX_MODE_ARG(flags);
  MOX_NEXT("openat64", int (*)(int, const char*, int, ...));
  if (!MayOpen("openat", dirfd, path, flags)) return -1;
  return next(dirfd, path, flags, mode);
}

// The checked forms that _FORTIFY_SOURCE calls.
int __open_2(const char* path, int flags) {
  MOX_NEXT("__open_2", int (*)(const char*, int));
  if (!MayOpen("open", AT_FDCWD, path, flags)) return -1;
  return next(path, flags);
}

int __open64_2(const char* path, int flags) {
  MOX_NEXT("__open64_2", int (*)(const char*, int));
  if (!MayOpen("open", AT_FDCWD, path, flags)) return -1;
  return next(path, flags);
}

int __openat_2(int dirfd, const char* path, int flags) {
  MOX_NEXT("__openat_2", int (*)(int, const char*, int));
  if (!MayOpen("openat", dirfd, path, flags)) return -1;
  return next(dirfd, path, flags);
}

int __openat64_2(int dirfd, const char* path, int flags) {
  MOX_NEXT("__openat64_2", int (*)(int, const char*, int));
  if (!MayOpen("openat", dirfd, path, flags)) return -1;
  return next(dirfd, path, flags);
}

int creat(const char* path, mode_t mode) {
  MOX_NEXT("creat", int (*)(const char*, mode_t));
  if (!May("creat", AT_FDCWD, path, true)) return -1;
  return next(path, mode);
}

int creat64(const char* path, mode_t mode) {
  MOX_NEXT("creat64", int (*)(const char*, mode_t));
  if (!May("creat", AT_FDCWD, path, true)) return -1;
  return next(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
  MOX_NEXT("fopen", FILE * (*)(const char*, const char*));
  if (ModeWrites(mode) && !May("fopen", AT_FDCWD, path, true)) return nullptr;
  return next(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  MOX_NEXT("fopen64", FILE * (*)(const char*, const char*));
  if (ModeWrites(mode) && !May("fopen", AT_FDCWD, path, true)) return nullptr;
  return next(path, mode);
}

FILE* freopen(const char* path, const char* mode, FILE* stream) {
  MOX_NEXT("freopen", FILE * (*)(const char*, const char*, FILE*));
  if (path && ModeWrites(mode) && !May("freopen", AT_FDCWD, path, true)) return nullptr;
  return next(path, mode, stream);
}

FILE* freopen64(const char* path, const char* mode, FILE* stream) {
  MOX_NEXT("freopen64", FILE * (*)(const char*, const char*, FILE*));
  if (path && ModeWrites(mode) && !May("freopen", AT_FDCWD, path, true)) return nullptr;
  return next(path, mode, stream);
}

int truncate(const char* path, off_t length) noexcept {
  MOX_NEXT("truncate", int (*)(const char*, off_t));
  if (!May("truncate", AT_FDCWD, path, true)) return -1;
  return next(path, length);
}

int truncate64(const char* path, off64_t length) noexcept {
  MOX_NEXT("truncate64", int (*)(const char*, off64_t));
  if (!May("truncate", AT_FDCWD, path, true)) return -1;
  return next(path, length);
}

int rename(const char* from, const char* to) noexcept {
  MOX_NEXT("rename", int (*)(const char*, const char*));
  if (!May("rename from", AT_FDCWD, from) || !May("rename to", AT_FDCWD, to)) return -1;
  return next(from, to);
}

int renameat(int fromfd, const char* from, int tofd, const char* to) noexcept {
  MOX_NEXT("renameat", int (*)(int, const char*, int, const char*));
  if (!May("rename from", fromfd, from) || !May("rename to", tofd, to)) return -1;
  return next(fromfd, from, tofd, to);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned flags) noexcept {
  MOX_NEXT("renameat2", int (*)(int, const char*, int, const char*, unsigned));
  if (!May("rename from", fromfd, from) || !May("rename to", tofd, to)) return -1;
  return next(fromfd, from, tofd, to, flags);
}

int link(const char* from, const char* to) noexcept {
  MOX_NEXT("link", int (*)(const char*, const char*));
  if (!May("link", AT_FDCWD, to)) return -1;
  return next(from, to);
}

int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) noexcept {
  MOX_NEXT("linkat", int (*)(int, const char*, int, const char*, int));
  if (!May("link", tofd, to)) return -1;
  return next(fromfd, from, tofd, to, flags);
}

int symlink(const char* target, const char* path) noexcept {
  MOX_NEXT("symlink", int (*)(const char*, const char*));
  if (!May("symlink", AT_FDCWD, path)) return -1;
  return next(target, path);
}

int symlinkat(const char* target, int dirfd, const char* path) noexcept {
  MOX_NEXT("symlinkat", int (*)(const char*, int, const char*));
  if (!May("symlink", dirfd, path)) return -1;
  return next(target, dirfd, path);
}

int mkdir(const char* path, mode_t mode) noexcept {
  MOX_NEXT("mkdir", int (*)(const char*, mode_t));
  if (!May("mkdir", AT_FDCWD, path, false, true)) return -1;
  return next(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) noexcept {
  MOX_NEXT("mkdirat", int (*)(int, const char*, mode_t));
  if (!May("mkdir", dirfd, path, false, true)) return -1;
  return next(dirfd, path, mode);
}

int mknod(const char* path, mode_t mode, dev_t dev) noexcept {
  MOX_NEXT("mknod", int (*)(const char*, mode_t, dev_t));
  if (!May("mknod", AT_FDCWD, path)) return -1;
  return next(path, mode, dev);
}

int mknodat(int dirfd, const char* path, mode_t mode, dev_t dev) noexcept {
  MOX_NEXT("mknodat", int (*)(int, const char*, mode_t, dev_t));
  if (!May("mknod", dirfd, path)) return -1;
  return next(dirfd, path, mode, dev);
}

int mkfifo(const char* path, mode_t mode) noexcept {
  MOX_NEXT("mkfifo", int (*)(const char*, mode_t));
  if (!May("mkfifo", AT_FDCWD, path)) return -1;
  return next(path, mode);
}

int mkfifoat(int dirfd, const char* path, mode_t mode) noexcept {
  MOX_NEXT("mkfifoat", int (*)(int, const char*, mode_t));
  if (!May("mkfifo", dirfd, path)) return -1;
  return next(dirfd, path, mode);
}

int unlink(const char* path) noexcept {
  MOX_NEXT("unlink", int (*)(const char*));
  if (!May("unlink", AT_FDCWD, path)) return -1;
  return next(path);
}

int unlinkat(int dirfd, const char* path, int flags) noexcept {
  MOX_NEXT("unlinkat", int (*)(int, const char*, int));
  if (!May("unlink", dirfd, path)) return -1;
  return next(dirfd, path, flags);
}

int rmdir(const char* path) noexcept {
  MOX_NEXT("rmdir", int (*)(const char*));
  if (!May("rmdir", AT_FDCWD, path)) return -1;
  return next(path);
}

int remove(const char* path) noexcept {
  MOX_NEXT("remove", int (*)(const char*));
  if (!May("remove", AT_FDCWD, path)) return -1;
  return next(path);
}

int mkstemp(char* tmpl) {
  MOX_NEXT("mkstemp", int (*)(char*));
  if (!MayTemplate("mkstemp", tmpl)) return -1;
  return next(tmpl);
}

int mkstemp64(char* tmpl) {
  MOX_NEXT("mkstemp64", int (*)(char*));
  if (!MayTemplate("mkstemp", tmpl)) return -1;
  return next(tmpl);
}

int mkostemp(char* tmpl, int flags) {
  MOX_NEXT("mkostemp", int (*)(char*, int));
  if (!MayTemplate("mkostemp", tmpl)) return -1;
  return next(tmpl, flags);
}

int mkostemp64(char* tmpl, int flags) {
  MOX_NEXT("mkostemp64", int (*)(char*, int));
  if (!MayTemplate("mkostemp", tmpl)) return -1;
  return next(tmpl, flags);
}

int mkstemps(char* tmpl, int suffixlen) {
  MOX_NEXT("mkstemps", int (*)(char*, int));
  if (!MayTemplate("mkstemps", tmpl)) return -1;
  return next(tmpl, suffixlen);
}

int mkstemps64(char* tmpl, int suffixlen) {
  MOX_NEXT("mkstemps64", int (*)(char*, int));
  if (!MayTemplate("mkstemps", tmpl)) return -1;
  return next(tmpl, suffixlen);
}

int mkostemps(char* tmpl, int suffixlen, int flags) {
  MOX_NEXT("mkostemps", int (*)(char*, int, int));
  if (!MayTemplate("mkostemps", tmpl)) return -1;
  return next(tmpl, suffixlen, flags);
}

int mkostemps64(char* tmpl, int suffixlen, int flags) {
  MOX_NEXT("mkostemps64", int (*)(char*, int, int));
  if (!MayTemplate("mkostemps", tmpl)) return -1;
  return next(tmpl, suffixlen, flags);
}

char* mkdtemp(char* tmpl) noexcept {
  MOX_NEXT("mkdtemp", char* (*)(char*));
  if (!MayTemplate("mkdtemp", tmpl)) return nullptr;
  return next(tmpl);
}

// tmpfile takes no TMPDIR: its file lies in P_tmpdir.
FILE* tmpfile() {
  MOX_NEXT("tmpfile", FILE * (*)());
  if (!May("tmpfile", AT_FDCWD, P_tmpdir "/")) return nullptr;
  return next();
}

FILE* tmpfile64() {
  MOX_NEXT("tmpfile64", FILE * (*)());
  if (!May("tmpfile", AT_FDCWD, P_tmpdir "/")) return nullptr;
  return next();
}

} // extern "C"
