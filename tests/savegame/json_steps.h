#pragma once
// A place inside a JSON tree, for tests that change one member of a written record and
// write it again: the steps from the root (a member's key, an element's index).
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "json/value.h"
#include "json/writer.h"

namespace vt::json_steps {

using Step = std::variant<std::string, std::size_t>;

inline json::Value& step_into(json::Value& v, const std::vector<Step>& at) {
  json::Value* p = &v;
  for (const Step& s : at)
    p = std::holds_alternative<std::size_t>(s) ? &(*p->as_array())[std::get<std::size_t>(s)]
                                               : &(*p->as_object())[std::get<std::string>(s)];
  return *p;
}

inline std::string text_of(const json::Value& v) {
  json::Writer w;
  write_json(w, v);
  return w.take();
}

}  // namespace vt::json_steps
