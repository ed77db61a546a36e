#pragma once
// Named operation slots: the operations one part of the editor installs for another (the editor
// windows' operations that the main window calls, the editor reset's hooks). A slot is called
// like a function; calling one that is not installed does nothing but the first time reports a
// Warning naming it, so a command that looks wired but is not shows at once. A slot list knows
// its slots, so the ones still missing can be listed.
//
// A struct of slots derives from TSlotList and declares each slot with MOX_SLOT(Name, Signature).

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace mox {

class TSlotBase;

class TSlotList {
public:
  TSlotList() = default;
  // The slots refer to their list, so a list is neither copied nor moved.
  TSlotList(const TSlotList&) = delete;
  TSlotList& operator=(const TSlotList&) = delete;

  // The names of the slots not installed, in the order of their declaration.
  std::vector<std::string> Missing() const;
  // Removes every slot's operation.
  void Clear();
  int Count() const { return static_cast<int>(slots_.size()); }

private:
  friend class TSlotBase;
  std::vector<TSlotBase*> slots_;
};

class TSlotBase {
public:
  TSlotBase(TSlotList& list, const char* name) : name_(name) { list.slots_.push_back(this); }
  TSlotBase(const TSlotBase&) = delete;
  TSlotBase& operator=(const TSlotBase&) = delete;

  const char* Name() const { return name_; }
  virtual bool Installed() const = 0;
  virtual void Uninstall() = 0;
  // The Warning of a call while the slot is not installed, given once per slot.
  void ReportMissing() const;

protected:
  ~TSlotBase() = default;

private:
  const char* name_;
  mutable bool reported_ = false;
};

template <class Signature> class TSlot;

template <class R, class... A> class TSlot<R(A...)> final : public TSlotBase {
public:
  using TSlotBase::TSlotBase;

  // Installs an operation (any callable), or removes it with nullptr.
  template <class F> TSlot& operator=(F&& f) {
    f_ = std::forward<F>(f);
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(f_); }
  bool Installed() const override { return static_cast<bool>(f_); }
  void Uninstall() override { f_ = nullptr; }

  // Runs the operation; not installed, reports it and returns a default value.
  R operator()(A... args) const {
    if (f_) return f_(std::forward<A>(args)...);
    ReportMissing();
    if constexpr (!std::is_void_v<R>) return R{};
  }
  // Runs the operation; not installed, reports it and returns `fallback`.
  template <class V> R Or(V&& fallback, A... args) const requires(!std::is_void_v<R>) {
    if (f_) return f_(std::forward<A>(args)...);
    ReportMissing();
    return std::forward<V>(fallback);
  }

private:
  std::function<R(A...)> f_;
};

} // namespace mox

// Declares the slot Name of the enclosing TSlotList with the given signature.
// clang-format off
#define MOX_SLOT(Name, ...) ::mox::TSlot<__VA_ARGS__> Name{*this, #Name}
// clang-format on
