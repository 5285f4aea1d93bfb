#include "json/value.h"

namespace vt::json {

bool Value::as_number(double& out) const {
  if (auto* u = std::get_if<std::uint64_t>(&data)) {
    out = static_cast<double>(*u);
  } else if (auto* i = std::get_if<std::int64_t>(&data)) {
    out = static_cast<double>(*i);
  } else if (auto* f = std::get_if<double>(&data)) {
    out = *f;
  } else {
    return false;
  }
  return true;
}

const Value* Value::find(std::string_view key) const {
  const Object* o = as_object();
  if (!o) return nullptr;
  auto it = o->find(key);
  return it == o->end() ? nullptr : &it->second;
}

bool read_json(Reader& r, Value& out) {
  int c = r.peek_value();
  if (c < 0) return false;
  switch (c) {
    case '[': {
      if (!r.open('[')) return false;
      Value::Array a;
      bool first = true;
      while (r.array_next(first)) {
        if (!read_json(r, a.emplace_back())) return false;
      }
      out.data = std::move(a);
      break;
    }
    case '{': {
      if (!r.open('{')) return false;
      Value::Object o;
      bool first = true;
      std::string_view key;
      while (r.object_next(first, key)) {
        Value& slot = o[std::string(key)];
        slot = Value();
        if (!r.object_colon() || !read_json(r, slot)) return false;
      }
      out.data = std::move(o);
      break;
    }
    case '"': {
      std::string s;
      if (!r.read_string(s)) return false;
      out.data = std::move(s);
      break;
    }
    case 't':
    case 'f': {
      bool b;
      if (!r.read_bool(b)) return false;
      out.data = b;
      break;
    }
    case 'n':
      if (!r.read_null("")) return false;
      out.data = nullptr;
      break;
    default: {
      if (c != '-' && (c < '0' || c > '9')) return r.fail_peek("expected value");
      Number n;
      if (!r.read_number(n, "")) return false;
      switch (n.kind) {
        case Number::Kind::Unsigned: out.data = n.u; break;
        case Number::Kind::Signed: out.data = n.i; break;
        case Number::Kind::Float: out.data = n.f; break;
      }
    }
  }
  return !r.failed();
}

void write_json(Writer& w, const Value& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          w.null_value();
        } else if constexpr (std::is_same_v<T, Value::Array>) {
          w.begin_array();
          for (const Value& e : x) write_json(w, e);
          w.end_array();
        } else if constexpr (std::is_same_v<T, Value::Object>) {
          w.begin_object();
          for (const auto& [k, e] : x) {
            w.key(k);
            write_json(w, e);
          }
          w.end_object();
        } else {
          write_json(w, x);
        }
      },
      v.data);
}

}  // namespace vt::json
