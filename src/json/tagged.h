#pragma once
// Tagged enumerations of the script and campaign records.
//
// Internally tagged: the variant's name stands under a tag key beside its fields,
// {"v":"Num","n":2.0}, or first in an array form, ["Num",2.0]. Reading:
//
//   const json::InternalEnum VAL{"v", "internally tagged enum Val", VAL_NAMES};
//   json::InternalTag tag;
//   if (!json::begin_internal(r, VAL, tag)) return false;
//   switch (tag.index) {
//     case NUM: return json::read_variant(r, VAL, tag, "variant Val::Num", {json::required("n", v.n)});
//     case GOLD: return json::read_variant(r, VAL, tag, "variant Val::Gold", {});
//     ...
//   }
//
// read_variant must follow begin_internal, also for a variant without fields.
//
// Adjacently tagged: the name under one key and the content under another,
// {"p":"Zone","zone":"den"}, or the pair ["Zone","den"]; see read_adjacent.
//
// Untagged (one of several shapes): take `Reader::mark()`, try a shape, and on failure
// `retry_from(mark)` and try the next; when none fits, skip the value and fail with
// "data did not match any variant of untagged enum X" (`fail_unplaced`).
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "json/read.h"

namespace vt::json {

struct InternalEnum {
  std::string_view tag_key;      // "v"
  std::string_view description;  // "internally tagged enum Val"
  Names names;
  bool accept_index = true;  // the tag may also be the variant's number
};

struct InternalTag {
  std::size_t index = 0;
  bool array = false;      // array form, the tag already read
  bool tag_first = false;  // object whose first member was the tag, already read
};

bool begin_internal(Reader& r, const InternalEnum& e, InternalTag& tag);

// Reads the variant's fields (object members in any order, the other members skipped; or
// the array's remaining elements in field order) and closes the value. `name` completes
// "struct {name} with N elements" for an array that stops early.
bool read_variant(Reader& r, const InternalEnum& e, const InternalTag& tag, std::string_view name,
                  std::span<const Field> fields);
inline bool read_variant(Reader& r, const InternalEnum& e, const InternalTag& tag, std::string_view name,
                         std::initializer_list<Field> fields) {
  return read_variant(r, e, tag, name, std::span<const Field>(fields.begin(), fields.size()));
}

// A variant tag given as a name, or (when allowed) as the variant's number.
bool read_variant_tag(Reader& r, Names names, bool accept_index, std::size_t& index);

struct AdjacentEnum {
  std::string_view tag_key;      // "p"
  std::string_view content_key;  // "zone"
  std::string_view description;  // "adjacently tagged enum Place"
  Names names;
};

// Reads the tag, then calls read_content(r, index, present) with the reader at the
// content (present) or without one (the content member is absent). The tag may be the
// name, the variant's number, or {"Name":null}.
using ContentReader = bool (*)(Reader& r, std::size_t index, bool present, void* context);
bool read_adjacent(Reader& r, const AdjacentEnum& e, std::size_t& index, ContentReader read_content, void* context);

template <class F>
bool read_adjacent(Reader& r, const AdjacentEnum& e, std::size_t& index, F&& read_content) {
  return read_adjacent(
      r, e, index,
      [](Reader& rd, std::size_t i, bool present, void* ctx) { return (*static_cast<F*>(ctx))(rd, i, present); },
      &read_content);
}

}  // namespace vt::json
