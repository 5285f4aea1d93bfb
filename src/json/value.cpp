/*
 * Builds a Value tree from JSON text, writes one back, and keeps the sorted member lists that
 * objects rest on. TreeReader recurses by the first byte of each value, and the depth counted by
 * Reader::open bounds that recursion. Finished objects go through ValueObject::from_written, which
 * sorts the members and drops repeated keys. The lookups are binary searches and rely on that
 * order, so whatever adds a member must keep it. Writing walks the same lists, so keys come out
 * sorted and not in the order they were read.
 */
#include "json/value.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace vt::json {

namespace {

using Member = ValueObject::Member;

// Reads a whole tree. Every list is trimmed to its size when its container closes, so
// no list in the tree carries the spare capacity of a growing vector.
class TreeReader {
 public:
  explicit TreeReader(Reader& r) : r_(r) {}

  // The byte is only looked at here; the step chosen for it takes it. out is assigned once the
  // whole value has been read, so a failed read leaves it as it was.
  bool read(Value& out) {
    int c = r_.peek_value();
    if (c < 0) return false;
    switch (c) {
      case '[': return read_array(out);
      case '{': return read_object(out);
      case '"': {
        std::string s;
        if (!r_.read_string(s)) return false;
        out = Value(std::move(s));
        return true;
      }
      case 't':
      case 'f': {
        bool b;
        if (!r_.read_bool(b)) return false;
        out = Value(b);
        return true;
      }
      case 'n':
        if (!r_.read_null("")) return false;
        out = Value();
        return true;
      default: return read_number(c, out);
    }
  }

 private:
  bool read_array(Value& out) {
    if (!r_.open('[')) return false;
    Value::Array array;
    bool first = true;
    while (r_.array_next(first)) {
      // The element is read straight into its slot. Nested values grow lists of their own, never
      // this one, so the reference holds through the call.
      if (!read(array.emplace_back())) return false;
    }
    if (r_.failed()) return false;
    if (array.capacity() != array.size()) array.shrink_to_fit();
    out = Value(std::move(array));
    return true;
  }

  // Members wait on a stack shared by all open objects, so each object's list is
  // allocated once, at its size.
  bool read_object(Value& out) {
    if (!r_.open('{')) return false;
    // Entries below start belong to enclosing objects that are still open. In {"a":1,"b":{"c":2}}
    // the inner object starts at 1, above a; c is pushed and removed again, and then b takes place
    // 1.
    const std::size_t start = members_.size();
    bool first = true;
    std::string_view key;
    while (r_.object_next(first, key)) {
      // The key's view lasts only until the next string is read, which may happen inside the
      // value, so it is copied first.
      std::string name(key);
      Value member;  // read aside: nested objects move the stack
      if (!r_.object_colon() || !read(member)) return false;
      members_.emplace_back(std::move(name), std::move(member));
    }
    if (r_.failed()) return false;
    // Formed only after the loop, since growing the stack would invalidate an iterator; that is
    // why start is kept as an index.
    auto from = members_.begin() + static_cast<std::ptrdiff_t>(start);
    out = Value(ValueObject::from_written(std::span<Member>(from, members_.end())));
    // from_written has moved out the members it kept. This removes the emptied entries and any
    // dropped duplicates, leaving the stack as the enclosing object had it.
    members_.erase(from, members_.end());
    return true;
  }

  bool read_number(int c, Value& out) {
    if (c != '-' && (c < '0' || c > '9')) return r_.fail_peek("expected value");
    Number n;
    if (!r_.read_number(n, "")) return false;
    // The kind follows the written form: 5 is stored as u64, -5 as i64 and 5.0 as double.
    switch (n.kind) {
      case Number::Kind::Unsigned: out = Value(n.u); break;
      case Number::Kind::Signed: out = Value(n.i); break;
      case Number::Kind::Float: out = Value(n.f); break;
    }
    return true;
  }

  Reader& r_;
  std::vector<Member> members_;
};

}  // namespace

// The elements of an initializer_list are const, so they are copied into a vector that
// from_written can move from.
ValueObject::ValueObject(std::initializer_list<Member> members) {
  std::vector<Member> written(members);
  *this = from_written(written);
}

ValueObject::ValueObject(std::vector<Member> members) { *this = from_written(members); }

// Leaves the kept entries of written moved-from, so callers must not use them afterwards. For b:1,
// a:2, b:3 the sorted positions are 1, 0, 2; position 0 is followed by another b and is dropped,
// which gives a:2, b:3.
ValueObject ValueObject::from_written(std::span<Member> written) {
  // Sorts positions, not members, so that each member moves once, into its place.
  const std::size_t n = written.size();
  constexpr std::size_t SMALL = 32;
  std::array<std::size_t, SMALL> small_order;
  std::vector<std::size_t> large_order(n > SMALL ? n : 0);
  std::size_t* order = n > SMALL ? large_order.data() : small_order.data();
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  auto less = [&](std::size_t a, std::size_t b) { return written[a].first < written[b].first; };
  // Stable, so a repeated key's members stay in written order. Most objects are small:
  // those sort in place without the buffer stable_sort takes.
  if (n <= SMALL) {
    // Insertion sort. It shifts only entries whose key is strictly greater, so equal keys never
    // pass each other.
    for (std::size_t i = 1; i < n; ++i) {
      std::size_t k = i, moving = order[i];
      for (; k > 0 && less(moving, order[k - 1]); --k) order[k] = order[k - 1];
      order[k] = moving;
    }
  } else {
    std::stable_sort(order, order + n, less);
  }
  // Of a repeated key the last written stays.
  auto last_of_key = [&](std::size_t i) { return i + 1 == n || written[order[i]].first != written[order[i + 1]].first; };
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) kept += last_of_key(i) ? 1 : 0;
  ValueObject object;
  object.members_.reserve(kept);  // exactly sized: a tree from a large document holds many objects
  // last_of_key compares an entry only with the one after it, which has not been moved yet, so
  // moving members out during this loop does not upset the test.
  for (std::size_t i = 0; i < n; ++i)
    if (last_of_key(i)) object.members_.push_back(std::move(written[order[i]]));
  return object;
}

ValueObject::const_iterator ValueObject::find(std::string_view key) const {
  // lower_bound gives the first key not less than the wanted one, which may be a different key or
  // the end, hence the second check.
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const Member& m, std::string_view k) { return std::string_view(m.first) < k; });
  return it != members_.end() && it->first == key ? it : members_.end();
}

// Does the const search and carries its offset over to a mutable iterator; a miss becomes end()
// the same way.
ValueObject::iterator ValueObject::find(std::string_view key) {
  auto it = std::as_const(*this).find(key);
  return members_.begin() + (it - members_.cbegin());
}

// Inserting at the lower bound keeps the list sorted. An insertion may move the other members, so
// references from earlier calls do not outlast it.
Value& ValueObject::operator[](std::string_view key) {
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const Member& m, std::string_view k) { return std::string_view(m.first) < k; });
  if (it == members_.end() || it->first != key) it = members_.insert(it, Member(std::string(key), Value()));
  return it->second;
}

bool ValueObject::erase(std::string_view key) {
  const auto it = find(key);
  if (it == members_.end()) return false;
  members_.erase(it);
  return true;
}

// Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992. out is left
// alone when the value is not a number.
bool Value::as_number(double& out) const {
  if (auto* u = std::get_if<std::uint64_t>(&data_)) {
    out = static_cast<double>(*u);
  } else if (auto* i = std::get_if<std::int64_t>(&data_)) {
    out = static_cast<double>(*i);
  } else if (auto* f = std::get_if<double>(&data_)) {
    out = *f;
  } else {
    return false;
  }
  return true;
}

// The pointer leads into the object's own list and holds only until members are added or removed.
const Value* Value::find(std::string_view key) const {
  const Object* o = as_object();
  if (!o) return nullptr;
  auto it = o->find(key);
  return it == o->end() ? nullptr : &it->second;
}

// Reads one value and stops behind it; a caller that wants nothing more in the document has to
// call finish itself.
bool read_json(Reader& r, Value& out) { return TreeReader(r).read(out) && !r.failed(); }

void write_json(Writer& w, const Value& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          w.null_value();
        } else if constexpr (std::is_same_v<T, Boxed<Value::Array>>) {
          w.begin_array();
          // get() on a const box yields a shared empty list when nothing is allocated, so an empty
          // array is written without creating one.
          for (const Value& e : x.get()) write_json(w, e);
          w.end_array();
        } else if constexpr (std::is_same_v<T, Boxed<Value::Object>>) {
          w.begin_object();
          for (const auto& [k, e] : x.get()) {
            w.key(k);
            write_json(w, e);
          }
          w.end_object();
        } else if constexpr (std::is_same_v<T, Boxed<std::string>>) {
          write_json(w, x.get());
        } else {
          // What arrives here is bool, either 64-bit integer or double.
          write_json(w, x);
        }
      },
      v.data_);
}

}  // namespace vt::json
