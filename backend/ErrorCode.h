#pragma once

#include <string_view>

namespace backend {

// Numeric codes of backend errors. The game acts on the documented ones (banned, claimed identities,
// session errors, receipts, script request errors); the small codes are the client's own transport
// failures, which never come from the server.
enum class ErrorCode : int {
  Success = 0,
  ConnectionFailed = 2,  // the backend could not be reached; nothing was sent
  NoReply = 3,           // the request went out but no complete reply came back (timed out or dropped)
  InvalidReply = 4,      // a reply the client could not read

  AccountBanned = 1002,
  LinkedAccountAlreadyClaimed = 1012,
  InvalidReceipt = 1021,
  ReceiptAlreadyUsed = 1022,
  InvalidGameServicesToken = 1026,
  NotAuthenticated = 1074,
  ExpiredTicket = 1153,
  LinkedIdentifierAlreadyClaimed = 1184,
  ScriptRequestError = 1210,

  InvalidRequest = 1901,          // a malformed body or a missing or wrong-typed field
  AccountNotFound = 1902,         // a login that may not create an account found none
  IdentityKindAlreadyLinked = 1903,  // the account already has another identity of that kind
  IdentityNotLinked = 1904,       // an unlink of an identity the account does not have
  UnknownTitle = 1905,            // the request named another game
  InternalError = 1906,           // the server failed; the request changed nothing
};

inline std::string_view ErrorName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Success: return "Success";
    case ErrorCode::ConnectionFailed: return "ConnectionFailed";
    case ErrorCode::NoReply: return "NoReply";
    case ErrorCode::InvalidReply: return "InvalidReply";
    case ErrorCode::AccountBanned: return "AccountBanned";
    case ErrorCode::LinkedAccountAlreadyClaimed: return "LinkedAccountAlreadyClaimed";
    case ErrorCode::InvalidReceipt: return "InvalidReceipt";
    case ErrorCode::ReceiptAlreadyUsed: return "ReceiptAlreadyUsed";
    case ErrorCode::InvalidGameServicesToken: return "InvalidGameServicesToken";
    case ErrorCode::NotAuthenticated: return "NotAuthenticated";
    case ErrorCode::ExpiredTicket: return "ExpiredTicket";
    case ErrorCode::LinkedIdentifierAlreadyClaimed: return "LinkedIdentifierAlreadyClaimed";
    case ErrorCode::ScriptRequestError: return "ScriptRequestError";
    case ErrorCode::InvalidRequest: return "InvalidRequest";
    case ErrorCode::AccountNotFound: return "AccountNotFound";
    case ErrorCode::IdentityKindAlreadyLinked: return "IdentityKindAlreadyLinked";
    case ErrorCode::IdentityNotLinked: return "IdentityNotLinked";
    case ErrorCode::UnknownTitle: return "UnknownTitle";
    case ErrorCode::InternalError: return "InternalError";
  }
  return "Unknown";
}

}  // namespace backend
