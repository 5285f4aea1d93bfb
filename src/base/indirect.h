#pragma once
// Indirect<T>: one T on the heap, owned outright, with the value's own copy and equality.
//
// For recursive records (an expression whose operands are expressions): an Indirect copies
// the whole tree it holds and compares it by value, so a record holding them can keep
// its defaulted copy and comparison. An Indirect always holds a value, a default T at first;
// only a moved-from Indirect is empty, and it may then only be assigned or destroyed.
#include <memory>
#include <utility>

namespace vt {

template <class T>
class Indirect {
 public:
  Indirect() : p_(std::make_unique<T>()) {}
  Indirect(T value) : p_(std::make_unique<T>(std::move(value))) {}
  Indirect(const Indirect& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Indirect(Indirect&&) noexcept = default;
  Indirect& operator=(const Indirect& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  Indirect& operator=(Indirect&&) noexcept = default;
  ~Indirect() = default;

  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }

  friend bool operator==(const Indirect& a, const Indirect& b) {
    if (!a.p_ || !b.p_) return a.p_ == b.p_;
    return *a.p_ == *b.p_;
  }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace vt
