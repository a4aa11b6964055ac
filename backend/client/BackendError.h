#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "backend/ErrorCode.h"

namespace backend {

// A failed backend call as the client library reports it: the backend's numeric code and message
// (or one of the client's own transport codes), the HTTP status of the reply and its text, and the
// error record's name and details as the server sent them.
struct BackendError {
  int code = 0;
  std::string name;
  std::string message;
  int httpStatus = 0;  // 0 when no reply arrived
  std::string httpStatusText;
  nlohmann::json details;

  ErrorCode errorCode() const { return static_cast<ErrorCode>(code); }
};

// The exception a failed client call's task ends with.
class BackendCallError : public std::runtime_error {
 public:
  explicit BackendCallError(BackendError error) : std::runtime_error(error.message), error_(std::move(error)) {}
  const BackendError& error() const { return error_; }
  int code() const { return error_.code; }

 private:
  BackendError error_;
};

}  // namespace backend
