// A value or an error description: how operations that can fail report it.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tavelle {

struct Error {
  std::string description;
};

template <class T>
class Expected {
 public:
  Expected(T value) : v_(std::move(value)) {}    // NOLINT: implicit on purpose
  Expected(Error error) : v_(std::move(error)) {}  // NOLINT
  explicit operator bool() const noexcept { return v_.index() == 0; }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const Error& error() const& { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace tavelle

namespace tavelle {
// Success without a value.
struct Ok {};
using Status = Expected<Ok>;
}  // namespace tavelle
