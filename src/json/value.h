#pragma once
// A JSON document held as a tree, for the few places that handle JSON of no fixed record
// shape (value trees built for the co-op campaign document, tools). Records are read and
// written directly with read.h and writer.h, not through this tree.
//
// Objects keep their keys in ascending byte order; a repeated key keeps the later value.
//
// Memory: a Value is 16 bytes (the kind and one 8-byte payload). Numbers, booleans and
// null live in it; a non-empty string, array or object lives behind one pointer, and an
// empty one costs nothing more. The reader sizes every array and object exactly, so a
// list of small numbers costs 16 bytes per element and an object 48 per member (key and
// value). The benchmark in bench/bench_json.cpp reports the bytes per input byte.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"

namespace vt::json {

class ValueObject;

// A part of a Value kept on the heap, so the Value itself stays small. An empty part
// holds no allocation and reads as an empty T.
template <class T>
class Boxed {
 public:
  Boxed() = default;
  explicit Boxed(T value) {
    if (!value.empty()) p_ = std::make_unique<T>(std::move(value));
  }
  Boxed(const Boxed& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  ~Boxed() = default;

  const T& get() const { return p_ ? *p_ : empty(); }
  T& get() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }
  friend bool operator==(const Boxed& a, const Boxed& b) { return a.get() == b.get(); }

 private:
  static const T& empty() {
    static const T none;
    return none;
  }
  std::unique_ptr<T> p_;
};

class Value {
 public:
  using Array = std::vector<Value>;
  using Object = ValueObject;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(std::uint64_t u) : data_(u) {}
  Value(std::int64_t i) : data_(i) {}
  Value(double f) : data_(f) {}
  Value(std::string s) : data_(Boxed<std::string>(std::move(s))) {}
  Value(const char* s) : Value(std::string(s)) {}
  Value(Array a);
  Value(Object o);
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(data_); }
  const bool* as_bool() const { return std::get_if<bool>(&data_); }
  const std::string* as_string() const;
  const Array* as_array() const;
  const Object* as_object() const;
  // The same, to change the tree in place.
  std::string* as_string();
  Array* as_array();
  Object* as_object();
  // Any number as a double.
  bool as_number(double& out) const;
  // The member of an object, or null when absent or not an object.
  const Value* find(std::string_view key) const;

  bool operator==(const Value&) const;

  friend void write_json(Writer& w, const Value& v);

 private:
  // Integers keep their exact value: u64 when not negative, i64 when negative.
  std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, Boxed<std::string>, Boxed<Array>,
               Boxed<Object>>
      data_ = nullptr;
};

static_assert(sizeof(Value) == 16);

// The members of an object, kept sorted by key (byte order) in one exactly sized list.
// It reads like a std::map: iteration in key order with `[key, value]` pairs, `find`,
// `contains`, `operator[]`.
class ValueObject {
 public:
  using Member = std::pair<std::string, Value>;
  using iterator = std::vector<Member>::iterator;
  using const_iterator = std::vector<Member>::const_iterator;

  ValueObject() = default;
  // In any order; of a repeated key the later member stays.
  ValueObject(std::initializer_list<Member> members);
  explicit ValueObject(std::vector<Member> members);
  // The same, moving the members out of `written`.
  static ValueObject from_written(std::span<Member> written);

  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  const_iterator begin() const { return members_.begin(); }
  const_iterator end() const { return members_.end(); }
  iterator begin() { return members_.begin(); }
  iterator end() { return members_.end(); }

  const_iterator find(std::string_view key) const;
  iterator find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != end(); }
  // The member's value, inserted as null at its place when absent.
  Value& operator[](std::string_view key);
  // Removes the member; false when there was none.
  bool erase(std::string_view key);

  bool operator==(const ValueObject&) const = default;

 private:
  std::vector<Member> members_;
};

inline Value::Value(Array a) : data_(Boxed<Array>(std::move(a))) {}
inline Value::Value(Object o) : data_(Boxed<Object>(std::move(o))) {}
inline Value::Value(const Value&) = default;
inline Value::Value(Value&&) noexcept = default;
inline Value& Value::operator=(const Value&) = default;
inline Value& Value::operator=(Value&&) noexcept = default;
inline Value::~Value() = default;
inline bool Value::operator==(const Value& other) const { return data_ == other.data_; }

inline const std::string* Value::as_string() const {
  auto* s = std::get_if<Boxed<std::string>>(&data_);
  return s ? &s->get() : nullptr;
}
inline const Value::Array* Value::as_array() const {
  auto* a = std::get_if<Boxed<Array>>(&data_);
  return a ? &a->get() : nullptr;
}
inline const Value::Object* Value::as_object() const {
  auto* o = std::get_if<Boxed<Object>>(&data_);
  return o ? &o->get() : nullptr;
}
inline std::string* Value::as_string() {
  auto* s = std::get_if<Boxed<std::string>>(&data_);
  return s ? &s->get() : nullptr;
}
inline Value::Array* Value::as_array() {
  auto* a = std::get_if<Boxed<Array>>(&data_);
  return a ? &a->get() : nullptr;
}
inline Value::Object* Value::as_object() {
  auto* o = std::get_if<Boxed<Object>>(&data_);
  return o ? &o->get() : nullptr;
}

// Reading nests no deeper than the reader's depth limit.
bool read_json(Reader& r, Value& out);
void write_json(Writer& w, const Value& v);

}  // namespace vt::json
