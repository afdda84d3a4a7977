// The one exception type of the game's data errors. Outside input that does not fit (a table
// row, a stream, a template) throws it with a message that says what was expected, what was
// found and where; the frame loop catches it, logs it and goes on.
//
//   throw base::DataError(base::format("xml/道具 row {0}: \"价值\" is not a number", row));
#pragma once

#include <stdexcept>
#include <string>

namespace base {

class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace base
