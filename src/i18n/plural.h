#pragma once
// Plural forms of counted words. A text marks a counted word as {N|form|form|...}:
// the forms follow the language's own order (below) and the one the count in
// argument N calls for replaces the mark, so "{0} {0|hero|heroes}" reads "1 hero"
// and "5 heroes". The number itself stays a plain {N}, which lets a language put
// it where its grammar wants it, or leave it out.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vt {

// How many forms a language's counted words have, and their order:
//   2 forms (one, other): en de es it pt nl da no sv fi hu el; one is exactly 1.
//   3 forms (one, few, other) with few 2 to 4: cs sk.
//   3 forms (one, few, many) by the last digits: ru hr sr (1, 21 / 2-4, 22-24 / 0, 5-20, 25).
//   3 forms (one, few, other): ro, few being 0 and the ends 1 to 19 ("5 eroi", "21 de eroi").
std::size_t plural_form_count(std::string_view code);

// The index of the form a count takes in a language (the sign is ignored).
std::size_t plural_form(std::string_view code, std::uint64_t n);

// Replaces every {N|...} mark of `text` by the form argument N calls for; an
// argument that is not a whole number takes the last form. Marks that name no
// argument keep their last form.
std::string choose_plural_forms(std::string_view text, std::string_view code, std::span<const std::string> args);

}  // namespace vt
