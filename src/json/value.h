#pragma once
// A JSON document held as a tree, for the few places that handle JSON of no fixed record
// shape (value trees built for the co-op campaign document, tools). Records are read and
// written directly with read.h and writer.h, not through this tree.
//
// Objects keep their keys in ascending byte order; a repeated key keeps the later value.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"

namespace vt::json {

struct Value {
  using Array = std::vector<Value>;
  using Object = std::map<std::string, Value, std::less<>>;
  // Integers keep their exact value: u64 when not negative, i64 when negative.
  std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object> data = nullptr;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data(b) {}
  Value(std::uint64_t u) : data(u) {}
  Value(std::int64_t i) : data(i) {}
  Value(double f) : data(f) {}
  Value(std::string s) : data(std::move(s)) {}
  Value(const char* s) : data(std::string(s)) {}
  Value(Array a) : data(std::move(a)) {}
  Value(Object o) : data(std::move(o)) {}

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(data); }
  const bool* as_bool() const { return std::get_if<bool>(&data); }
  const std::string* as_string() const { return std::get_if<std::string>(&data); }
  const Array* as_array() const { return std::get_if<Array>(&data); }
  const Object* as_object() const { return std::get_if<Object>(&data); }
  // Any number as a double.
  bool as_number(double& out) const;
  // The member of an object, or null when absent or not an object.
  const Value* find(std::string_view key) const;

  bool operator==(const Value&) const = default;
};

// Reading nests no deeper than the reader's depth limit.
bool read_json(Reader& r, Value& out);
void write_json(Writer& w, const Value& v);

}  // namespace vt::json
