#pragma once
// The game's JSON reader: a strict pull parser over one document held in memory.
//
// Record readers call its typed steps directly (see json.h for the pattern); there is
// no document tree in between. The first failure is kept in the reader and every later
// step fails at once, so a reader function only has to pass `false` upwards.
//
// Error texts are the ones the player sees when a campaign file does not load: a
// message followed by " at line L column C", where C counts bytes on the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt::json {

// Byte input checks that every string is valid UTF-8; text input is already known to be.
enum class Input : std::uint8_t { Bytes, Text };

// Objects and arrays that may be open at once; opening one more fails the read.
inline constexpr int kMaxDepth = 127;

// The largest document read: far above any save, campaign document or message the game
// writes (a world on the largest map takes a few MiB), and low enough that a tree read
// from a hostile document stays within a few hundred MiB. A larger document is refused
// before anything of it is parsed: the first step fails with "document larger than 32
// MiB", which the loaders show inside their own error texts.
inline constexpr std::size_t MAX_DOCUMENT_BYTES = std::size_t{32} << 20;

// A JSON number as it was written: an integer that fits 64 bits keeps its exact value,
// everything else (fraction, exponent, huge integers, "-0") becomes a double.
struct Number {
  enum class Kind : std::uint8_t { Unsigned, Signed, Float };
  Kind kind = Kind::Unsigned;
  std::uint64_t u = 0;  // Unsigned
  std::int64_t i = 0;   // Signed (always negative)
  double f = 0.0;       // Float
  std::string_view text;
};

class Reader {
 public:
  explicit Reader(std::string_view doc, Input input = Input::Bytes);

  // ---- error state -------------------------------------------------------
  bool failed() const { return failed_; }
  // The full text: message, " at line L column C".
  std::string error_text() const;
  const std::string& error_message() const { return err_msg_; }

  // Fails with `message` at the byte just read (`at` = number of bytes consumed).
  bool fail_at(std::size_t at, std::string message);
  // Fails where the reader stands now.
  bool fail_here(std::string message) { return fail_at(pos_, std::move(message)); }
  // Fails at the next byte (the one that was looked at but not taken).
  bool fail_peek(std::string message);
  // Fails without a position yet: the enclosing container reader places it when it
  // gives up (see `fail_close`).
  bool fail_unplaced(std::string message);
  // Called by a container reader whose content failed: an error without a position
  // gets the position after the container's closing bracket, if one comes next.
  bool fail_close(char close);

  // The reader fails with the invalid-type message: it reads the value that stands
  // here to describe it ("string \"abc\"", "sequence", ...) and names `expected`.
  bool invalid_type(std::string_view expected);
  // The wrong-type/value messages for a number already read.
  bool invalid_type(const Number& n, std::string_view expected);
  bool invalid_value(const Number& n, std::string_view expected);

  // ---- document ------------------------------------------------------------
  // Only white space may follow the document.
  bool finish();
  std::size_t position() const { return pos_; }
  std::string_view document() const { return doc_; }

  // Skips white space and returns the next byte, or -1 at the end. Does not take it.
  int peek() {
    if (pos_ < doc_.size() && static_cast<unsigned char>(p_[pos_]) > ' ' && !failed_)
      return static_cast<unsigned char>(p_[pos_]);
    return peek_slow();
  }
  // Like peek, but the end of the input fails with "EOF while parsing a value".
  int peek_value();

  // ---- scalars ---------------------------------------------------------------
  bool read_null(std::string_view expected);  // only the literal null
  bool read_bool(bool& out);
  // With `need_double` false a fraction or exponent is only checked, not converted: `f`
  // stays unset and the caller converts `text` itself (then `number_in_range` tells
  // whether it fits a double).
  bool read_number(Number& out, std::string_view expected, bool need_double = true);
  bool number_in_range(Number& n);
  // The literal word after its first byte ("ull" for null); mismatch is "expected ident".
  bool read_ident(std::string_view rest);

  // Reads a string. The view points into the document or into the reader's scratch
  // space and stays valid until the next string is read.
  bool read_str(std::string_view& out, std::string_view expected = "a string");
  bool read_string(std::string& out);

  // ---- containers ------------------------------------------------------------
  // Takes the opening bracket of an array; anything else is the invalid-type message.
  bool begin_array(std::string_view expected);
  bool begin_object(std::string_view expected);
  // Takes the opening bracket at the reader (already peeked), counting the depth.
  bool open(char bracket);
  // Takes `close` if it is the next byte after white space, giving the depth back.
  bool take_close(char close);

  // Steps to the next element: true when one follows, false at "]" (which is taken)
  // or on failure. `first` starts true for each array.
  bool array_next(bool& first);
  // For fixed-length forms: after the last expected element the array must close.
  bool array_end();
  // Steps to the next key and reads it (the colon is left for `object_colon`): true when
  // a key was read, false at "}" (taken) or on failure.
  bool object_next(bool& first, std::string_view& key);
  bool object_colon();

  // Reads and throws away one value of any shape (still checked, depth counted).
  bool skip_value();

  // A read position to come back to (used by the tagged-enumeration readers, which look
  // for their tag before reading the rest of the object).
  struct Mark {
    std::size_t pos;
    int depth_left;
  };
  Mark mark() const { return {pos_, depth_left_}; }
  void rewind(Mark m) { pos_ = m.pos, depth_left_ = m.depth_left; }
  // Forgets a failure and goes back to `m`: for a value that may take one of several
  // shapes, tried one after the other (an untagged form).
  void retry_from(Mark m) {
    if (refused_) return;  // nothing of a refused document is read
    failed_ = placed_ = false;
    err_msg_.clear();
    rewind(m);
  }

 private:
  bool read_str_slow(std::size_t start, std::string_view& out);
  bool read_escape();
  bool read_hex4(std::uint32_t& out);
  bool finish_str(std::string_view s);
  int peek_slow();
  bool parse_number(bool negative, Number& out, bool need_double);
  bool number_tail(Number& out);
  void close() { ++depth_left_; }

  std::string_view doc_;
  const char* p_;
  std::size_t pos_ = 0;
  int depth_left_ = kMaxDepth + 1;
  Input input_;
  bool failed_ = false;
  bool placed_ = false;
  bool refused_ = false;  // larger than MAX_DOCUMENT_BYTES
  std::size_t err_pos_ = 0;
  std::string err_msg_;
  std::string scratch_;
};

// Descriptions used by the invalid-type and invalid-value messages.
std::string describe_string(std::string_view s);
std::string describe_float(double f);

}  // namespace vt::json
