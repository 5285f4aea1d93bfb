// Reading a stored tile list from the JSON text of its value: either the packed
// string or the plain array of tile objects that older files and hand-written maps
// carry. This is a small strict reader of just that value; it never recurses deeper
// than a fixed limit, so hostile nesting cannot exhaust the stack.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "base/utf8.h"
#include "map/codec.h"

namespace vt {

namespace {

constexpr int MAX_DEPTH = 64;

std::string no_variant() { return "data did not match any variant of untagged enum TilesIn"; }

class JsonScan {
 public:
  explicit JsonScan(std::string_view text) : s_(text) {}

  void skip_ws() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) ++p_;
  }
  bool at_end() {
    skip_ws();
    return p_ == s_.size();
  }
  char peek() {
    skip_ws();
    return p_ < s_.size() ? s_[p_] : '\0';
  }
  bool eat(char c) {
    if (peek() != c) return false;
    ++p_;
    return true;
  }

  // A string with its escapes resolved.
  bool string(std::string& out) {
    out.clear();
    if (!eat('"')) return false;
    while (p_ < s_.size()) {
      const char c = s_[p_++];
      if (c == '"') return utf8_valid(out);
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (p_ >= s_.size()) return false;
      const char e = s_[p_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {  // a surrogate pair
            std::uint32_t low = 0;
            if (p_ + 2 > s_.size() || s_[p_] != '\\' || s_[p_ + 1] != 'u') return false;
            p_ += 2;
            if (!hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            return false;
          }
          utf8_append(out, static_cast<char32_t>(cp));
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  // The text of a number token, checked against the JSON grammar.
  std::optional<std::string_view> number() {
    skip_ws();
    const std::size_t start = p_;
    if (p_ < s_.size() && s_[p_] == '-') ++p_;
    if (p_ >= s_.size() || !digit(s_[p_])) return std::nullopt;
    if (s_[p_] == '0') {
      ++p_;
    } else {
      while (p_ < s_.size() && digit(s_[p_])) ++p_;
    }
    if (p_ < s_.size() && s_[p_] == '.') {
      ++p_;
      if (p_ >= s_.size() || !digit(s_[p_])) return std::nullopt;
      while (p_ < s_.size() && digit(s_[p_])) ++p_;
    }
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
      ++p_;
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
      if (p_ >= s_.size() || !digit(s_[p_])) return std::nullopt;
      while (p_ < s_.size() && digit(s_[p_])) ++p_;
    }
    return s_.substr(start, p_ - start);
  }

  bool literal(std::string_view word) {
    skip_ws();
    if (s_.substr(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // Any value, read and dropped (members a tile does not have).
  bool skip_value(int depth) {
    if (depth > MAX_DEPTH) return false;
    const char c = peek();
    if (c == '"') {
      std::string ignored;
      return string(ignored);
    }
    if (c == '[' || c == '{') {
      const bool object = c == '{';
      ++p_;
      if (eat(object ? '}' : ']')) return true;
      do {
        if (object) {
          std::string key;
          if (!string(key) || !eat(':')) return false;
        }
        if (!skip_value(depth + 1)) return false;
      } while (eat(','));
      return eat(object ? '}' : ']');
    }
    if (c == 't') return literal("true");
    if (c == 'f') return literal("false");
    if (c == 'n') return literal("null");
    return number().has_value();
  }

 private:
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  bool hex4(std::uint32_t& out) {
    if (p_ + 4 > s_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[p_++];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') out |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  std::string_view s_;
  std::size_t p_ = 0;
};

// An integer member: no fraction or exponent, and it must fit the field.
template <class I>
bool read_int(JsonScan& in, I& out) {
  const auto token = in.number();
  if (!token || token->find_first_of(".eE") != std::string_view::npos) return false;
  const auto [end, ec] = std::from_chars(token->data(), token->data() + token->size(), out);
  return ec == std::errc() && end == token->data() + token->size();
}

bool read_float(JsonScan& in, float& out) {
  const auto token = in.number();
  if (!token) return false;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(token->data(), token->data() + token->size(), value);
  if (ec != std::errc() || end != token->data() + token->size()) return false;
  // Too large for a 32-bit float is not a valid value for the field.
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(value);
  return true;
}

bool read_bool(JsonScan& in, bool& out) {
  if (in.literal("true")) {
    out = true;
    return true;
  }
  if (in.literal("false")) {
    out = false;
    return true;
  }
  return false;
}

// A kind or owner: its name, its number, or {"Name": null}.
template <class E>
bool read_enum(JsonScan& in, E& out, std::optional<E> (*from_name)(std::string_view), std::size_t count) {
  const char c = in.peek();
  std::string name;
  if (c == '"' || c == '{') {
    const bool wrapped = c == '{';
    if (wrapped) in.eat('{');
    if (!in.string(name)) return false;
    if (wrapped && (!in.eat(':') || !in.literal("null") || !in.eat('}'))) return false;
    const auto value = from_name(name);
    if (!value) return false;
    out = *value;
    return true;
  }
  std::uint64_t number = 0;
  if (!read_int(in, number) || number >= count) return false;
  out = static_cast<E>(number);
  return true;
}

// Optional members accept null for their default.
template <class F>
bool read_optional(JsonScan& in, F&& read) {
  if (in.peek() == 'n') return in.literal("null");
  return read();
}

bool read_tile(JsonScan& in, Tile& t) {
  if (!in.eat('{')) return false;
  enum Key { K, O, H, G, M, R, F, B, V, RF, RS, MB, KEY_COUNT };
  static constexpr std::string_view NAMES[KEY_COUNT] = {"k", "o", "h", "g", "m", "r", "f", "b", "v", "rf", "rs", "mb"};
  bool seen[KEY_COUNT] = {};
  t = Tile{};
  if (!in.eat('}')) {
    do {
      std::string key;
      if (!in.string(key) || !in.eat(':')) return false;
      int which = -1;
      for (int k = 0; k < KEY_COUNT; ++k) {
        if (NAMES[k] == key) which = k;
      }
      if (which < 0) {
        if (!in.skip_value(1)) return false;
        continue;
      }
      if (seen[which]) return false;  // a member given twice
      seen[which] = true;
      bool ok = false;
      switch (which) {
        case K: ok = read_enum(in, t.k, &tile_kind_from_name, TILE_KIND_COUNT); break;
        case O: ok = read_enum(in, t.o, &side_from_name, SIDE_COUNT); break;
        case H: ok = read_float(in, t.h); break;
        case G: ok = read_int(in, t.g); break;
        case M: ok = read_bool(in, t.m); break;
        case R: ok = read_int(in, t.r); break;
        case F: ok = read_float(in, t.f); break;
        case B: ok = read_int(in, t.b); break;
        case V: ok = read_int(in, t.v); break;
        case RF: ok = read_optional(in, [&] { return read_bool(in, t.rf); }); break;
        case RS: ok = read_optional(in, [&] { return read_int(in, t.rs); }); break;
        case MB: ok = read_optional(in, [&] { return read_int(in, t.mb); }); break;
        default: break;
      }
      if (!ok) return false;
    } while (in.eat(','));
    if (!in.eat('}')) return false;
  }
  for (int k = K; k <= V; ++k) {
    if (!seen[k]) return false;  // a required member is missing
  }
  return true;
}

std::optional<std::vector<Tile>> read_plain_tiles(JsonScan& in) {
  if (!in.eat('[')) return std::nullopt;
  std::vector<Tile> tiles;
  if (in.eat(']')) return tiles;
  do {
    Tile t;
    if (!read_tile(in, t)) return std::nullopt;
    tiles.push_back(t);
  } while (in.eat(','));
  if (!in.eat(']')) return std::nullopt;
  return tiles;
}

}  // namespace

std::expected<std::vector<Tile>, std::string> unpack_tiles(std::string_view json) {
  JsonScan in(json);
  if (in.peek() == '"') {
    std::string text;
    if (!in.string(text) || !in.at_end()) return std::unexpected(no_variant());
    return unpack_packed_tiles(text);
  }
  auto tiles = read_plain_tiles(in);
  if (!tiles || !in.at_end()) return std::unexpected(no_variant());
  return std::move(*tiles);
}

std::expected<std::vector<Tile>, std::string> unpack_tiles_bytes(std::span<const std::uint8_t> json) {
  return unpack_tiles(std::string_view(reinterpret_cast<const char*>(json.data()), json.size()));
}

}  // namespace vt
