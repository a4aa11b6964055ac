/*
 * Carries a refusal up to the caller as an exception, with the text in what() and the code beside
 * it.
 */
#pragma once

#include <stdexcept>
#include <string>

#include "backend/ErrorCode.h"

namespace backend::server {

// A refused request: the code and message go back to the client as the error record.
class ApiError : public std::runtime_error {
 public:
  ApiError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ErrorCode code() const { return code_; }
  // The status follows from the code alone, so whoever throws need not choose one. A code without
  // a case here gives 400; a new code that needs another status must be added.
  int httpStatus() const {
    switch (code_) {
      case ErrorCode::NotAuthenticated:
      case ErrorCode::ExpiredTicket: return 401;
      case ErrorCode::AccountBanned:
      case ErrorCode::UnknownTitle: return 403;
      case ErrorCode::AccountNotFound: return 404;
      case ErrorCode::LinkedAccountAlreadyClaimed:
      case ErrorCode::LinkedIdentifierAlreadyClaimed:
      case ErrorCode::IdentityKindAlreadyLinked:
      case ErrorCode::ReceiptAlreadyUsed: return 409;
      case ErrorCode::InternalError: return 500;
      default: return 400;
    }
  }

 private:
  ErrorCode code_;
};

}  // namespace backend::server
