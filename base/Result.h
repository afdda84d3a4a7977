// The result of an operation that can fail on outside input: a value, or an error message with
// its context (path, line, byte offset). Callers test it before use; reading the value of a
// failed result throws base::DataError with the message, so a forgotten check cannot crash.
//
//   base::Result<Template> t = parse_template(text, path);
//   if (!t) log(t.error());
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/Error.h"

namespace base {

struct Failure {
  std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_value(std::move(value)) {}
  Result(Failure failure) : m_error(std::move(failure.message)) {}

  explicit operator bool() const { return m_value.has_value(); }
  bool ok() const { return m_value.has_value(); }
  const std::string& error() const { return m_error; }

  T& value() {
    if (!m_value) throw DataError(m_error);
    return *m_value;
  }
  const T& value() const {
    if (!m_value) throw DataError(m_error);
    return *m_value;
  }
  T* operator->() { return &value(); }
  T& operator*() { return value(); }

 private:
  std::optional<T> m_value;
  std::string m_error;
};

// A result with no value: success, or a failure message.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : m_failed(true), m_error(std::move(failure.message)) {}
  explicit operator bool() const { return !m_failed; }
  bool ok() const { return !m_failed; }
  const std::string& error() const { return m_error; }

 private:
  bool m_failed = false;
  std::string m_error;
};

}  // namespace base
