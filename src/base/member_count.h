#pragma once
// The number of members of an aggregate record, counted at compile time: the most
// initialisers its braces take. Lists that must name every member of a record (the
// members a parked side keeps, the members a save carries) compare their length with
// it, so that a member added to the record without a place in the list is caught.
#include <cstddef>

namespace vt {

namespace member_count_detail {
struct AnyMember {
  template <class T>
  operator T() const;
};
}  // namespace member_count_detail

template <class T, class... A>
constexpr std::size_t member_count() {
  if constexpr (requires { T{A{}..., member_count_detail::AnyMember{}}; })
    return member_count<T, A..., member_count_detail::AnyMember>();
  else
    return sizeof...(A);
}

}  // namespace vt
