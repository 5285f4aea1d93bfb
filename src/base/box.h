#pragma once
// Box<T>: one T on the heap, owned outright, with the value's own copy and equality.
//
// For recursive records (an expression whose operands are expressions): a Box copies
// the whole tree it holds and compares it by value, so a record holding Boxes can keep
// its defaulted copy and comparison. A Box always holds a value, a default T at first;
// only a moved-from Box is empty, and it may then only be assigned or destroyed.
#include <memory>
#include <utility>

namespace vt {

template <class T>
class Box {
 public:
  Box() : p_(std::make_unique<T>()) {}
  Box(T value) : p_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  ~Box() = default;

  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }

  friend bool operator==(const Box& a, const Box& b) {
    if (!a.p_ || !b.p_) return a.p_ == b.p_;
    return *a.p_ == *b.p_;
  }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace vt
