/*
 * Finds which variant a JSON value names and hands its fields or content on, reading straight from
 * the Reader with no tree in between. An internally tagged value takes two calls: begin_internal
 * finds the tag and leaves the reader at a spot described by InternalTag, then read_variant goes
 * on from exactly that spot and closes the value. An adjacently tagged value is read in one call,
 * with a callback for the content. Where the tag stands late, bytes are passed over once to find
 * it and read again from a saved Mark, which restores position and nesting depth together.
 */
#include "json/tagged.h"

#include <string>

namespace vt::json {

namespace {

std::string missing(std::string_view key) { return "missing field `" + std::string(key) + "`"; }
std::string duplicate(std::string_view key) { return "duplicate field `" + std::string(key) + "`"; }

}  // namespace

// find_name gives names.size() for an unknown name, so index is usable only after a true return. A
// number must be written as a plain non-negative integer: with three names 2 is taken, 3 is out of
// range, and -1 or 2.0 fails by its kind.
bool read_variant_tag(Reader& r, Names names, bool accept_index, std::size_t& index) {
  int c = r.peek_value();
  if (c < 0) return false;
  if (c == '"') {
    std::string_view name;
    if (!r.read_str(name)) return false;
    index = find_name(names, name);
    if (index == names.size()) return r.fail_here(unknown_variant(name, names));
    return true;
  }
  if (!accept_index || (c != '-' && (c < '0' || c > '9'))) return r.invalid_type("variant identifier");
  Number n;
  if (!r.read_number(n, "variant identifier")) return false;
  if (n.kind != Number::Kind::Unsigned) return r.invalid_type(n, "variant identifier");
  if (n.u >= names.size()) return r.invalid_value(n, "variant index 0 <= i < " + std::to_string(names.size()));
  index = static_cast<std::size_t>(n.u);
  return true;
}

// On success the reader stands in one of three places: after the tag in an array, after the tag in
// an object that starts with it, or back before the opening brace. read_variant tells them apart
// by tag.array and tag.tag_first.
bool begin_internal(Reader& r, const InternalEnum& e, InternalTag& tag) {
  tag = {};
  int c = r.peek_value();
  if (c < 0) return false;
  if (c == '[') {
    if (!r.open('[')) return false;
    bool first = true;
    if (!r.array_next(first)) return r.failed() ? false : r.fail_here(missing(e.tag_key));
    tag.array = true;
    return read_variant_tag(r, e.names, e.accept_index, tag.index) || r.fail_close(']');
  }
  if (c != '{') return r.invalid_type(e.description);

  // Taken before the brace, so that a rewind also gives back the level that open counts.
  const Reader::Mark start = r.mark();
  if (!r.open('{')) return false;
  bool first = true;
  std::string_view key;
  if (r.object_next(first, key) && key == e.tag_key) {
    // The writers put the tag first: read straight on.
    tag.tag_first = true;
    return (r.object_colon() && read_variant_tag(r, e.names, e.accept_index, tag.index)) || r.fail_close('}');
  }
  // An empty object gets past this check too; the scan below then finds no tag and reports it
  // missing.
  if (r.failed()) return false;
  // The tag stands further on: find it, then come back for the fields.
  r.rewind(start);
  // The same open succeeded from this mark above, so its result is not looked at again.
  r.open('{');
  first = true;
  bool found = false;
  while (r.object_next(first, key)) {
    if (key == e.tag_key) {
      if (found) {
        r.fail_unplaced(duplicate(key));
        return r.fail_close('}');
      }
      found = true;
      if (!r.object_colon() || !read_variant_tag(r, e.names, e.accept_index, tag.index)) return r.fail_close('}');
    } else if (!r.object_colon() || !r.skip_value()) {
      return r.fail_close('}');
    }
  }
  if (r.failed()) return false;
  if (!found) return r.fail_here(missing(e.tag_key));
  // For {"n":2.0,"v":"Num"} the scan skips 2.0, reads Num and takes the closing brace; going back
  // lets read_variant open the object again and read n.
  r.rewind(start);
  return true;
}

bool read_variant(Reader& r, const InternalEnum& e, const InternalTag& tag, std::string_view name,
                  std::span<const Field> fields) {
  if (r.failed()) return false;
  if (!tag.array) {
    if (tag.tag_first) return read_record_object(r, fields, false, e.tag_key, true);
    return r.open('{') && read_record_object(r, fields, true, e.tag_key, false);
  }
  // The tag was the array's first element, so the fields are stepped to as later ones.
  bool first = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (r.array_next(first)) {
      if (!fields[i].read(r, fields[i].target)) return r.fail_close(']');
      continue;
    }
    if (r.failed()) return false;
    // The array closed after i fields. Optional fields left over keep what their targets held; the
    // first required one fails with its own position, so if field 1 is optional and field 2
    // required, an array ending after field 0 reports length 2.
    for (std::size_t j = i; j < fields.size(); ++j) {
      if (fields[j].flags & kFieldRequired)
        return r.fail_here("invalid length " + std::to_string(j) + ", expected " + positional_text(name, fields.size()));
    }
    return true;
  }
  // Every field read: more elements are counted and refused.
  std::size_t count = fields.size();
  // The tag is not counted: with two fields, ["A",1,2,3] ends with count 3 and reports invalid
  // length 3, expected 2.
  while (r.array_next(first)) {
    if (!r.skip_value()) return false;
    ++count;
  }
  if (r.failed()) return false;
  if (count > fields.size()) {
    return r.fail_here("invalid length " + std::to_string(count) + ", expected " + std::to_string(fields.size()) +
                       (fields.size() == 1 ? " element in sequence" : " elements in sequence"));
  }
  return true;
}

namespace {

// The tag of an adjacently tagged value: a name, a number, or {"Name":null} / {"Name":{}}.
bool read_adjacent_tag(Reader& r, const AdjacentEnum& e, std::size_t& index) {
  if (r.peek_value() != '{') return read_variant_tag(r, e.names, true, index);
  EnumTag tag;
  if (!begin_enum(r, e.names, tag)) return false;
  index = tag.index;
  if (r.peek() == '{') {
    if (!r.open('{')) return false;
    if (!r.take_close('}')) return r.invalid_type("unit");
  } else if (!unit_payload(r, tag)) {
    return false;
  }
  return end_enum(r, tag);
}

}  // namespace

// A successful read calls read_content exactly once, and only after index is set, whichever order
// the members come in.
bool read_adjacent(Reader& r, const AdjacentEnum& e, std::size_t& index, ContentReader read_content,
                   void* context) {
  int c = r.peek_value();
  if (c < 0) return false;
  if (c == '[') {
    if (!r.open('[')) return false;
    bool first = true;
    // Element 0 is the tag and element 1 the content. The pair has no form without content:
    // ["Zone"] fails with invalid length 1, while an object without the content key still reaches
    // the callback.
    for (std::size_t i = 0; i < 2; ++i) {
      if (!r.array_next(first)) {
        if (r.failed()) return false;
        return r.fail_here("invalid length " + std::to_string(i) + ", expected " + std::string(e.description));
      }
      bool ok = i == 0 ? read_adjacent_tag(r, e, index) : read_content(r, index, true, context);
      if (!ok) return r.fail_close(']');
    }
    return r.array_end();
  }
  if (c != '{') return r.invalid_type(e.description);
  if (!r.open('{')) return false;
  bool first = true;
  bool have_tag = false;
  bool have_content = false;
  bool content_waiting = false;
  Reader::Mark content_at{};
  std::string_view key;
  while (r.object_next(first, key)) {
    if (key == e.tag_key) {
      if (have_tag) {
        r.fail_unplaced(duplicate(key));
        return r.fail_close('}');
      }
      have_tag = true;
      if (!r.object_colon() || !read_adjacent_tag(r, e, index)) return r.fail_close('}');
    } else if (key == e.content_key) {
      if (have_content) {
        r.fail_unplaced(duplicate(key));
        return r.fail_close('}');
      }
      have_content = true;
      if (!r.object_colon()) return r.fail_close('}');
      if (have_tag) {
        if (!read_content(r, index, true, context)) return r.fail_close('}');
      } else {
        // The content came before the tag: read it once the tag is known.
        content_waiting = true;
        // Taken after the colon, so it points at the value itself with the object's level still
        // open.
        content_at = r.mark();
        if (!r.skip_value()) return r.fail_close('}');
      }
    } else if (!r.object_colon() || !r.skip_value()) {
      return r.fail_close('}');
    }
  }
  if (r.failed()) return r.fail_close('}');
  if (!have_tag) return r.fail_here(missing(e.tag_key));
  if (content_waiting) {
    // The callback moves the reader back into the object. Returning to this mark puts it behind
    // the closing brace again, at the depth it had there; otherwise the caller would go on reading
    // in the middle of the value.
    const Reader::Mark end = r.mark();
    r.rewind(content_at);
    if (!read_content(r, index, true, context)) return false;
    r.rewind(end);
    return true;
  }
  // Content met after the tag was already read in the loop. With none, the callback runs while the
  // reader stands behind the closing brace, so it must settle the content without reading.
  return have_content || read_content(r, index, false, context);
}

}  // namespace vt::json
