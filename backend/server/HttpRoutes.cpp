/*
 * Routes HTTP requests to the API objects and turns their results into JSON replies. For a client
 * call, Client stores the handler in calls_ and gives httplib a POST route; that route reads the
 * body and passes path, headers and text to Respond, which finds the handler by path and runs it.
 * Respond needs no connection, because it turns results and failures alike into a status and a
 * body. Only problems with reading the body are answered in the POST route itself. The GET pages
 * bypass calls_ and the title check.
 */
#include "backend/server/HttpRoutes.h"

#include <httplib.h>

#include "backend/Protocol.h"
#include "backend/server/ApiError.h"
#include "backend/server/ConnectionServer.h"
#include "backend/server/RequestBody.h"
#include "engine/core/Debug.h"

namespace backend::server {

namespace {

// A template because replies are ordered_json and errors plain json. With the replace handler,
// invalid UTF-8 in a value becomes U+FFFD; the default handler would throw, and from WriteError
// that would happen while another error is being answered.
template <class Json>
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The number in the body is the ErrorCode, separate from the HTTP status. Respond also calls this
// on a response of its own, just to get the same envelope.
void WriteError(httplib::Response& res, ErrorCode code, const std::string& message, int status) {
  const nlohmann::json body = {
      {"error", {{"code", static_cast<int>(code)}, {"name", ErrorName(code)}, {"message", message}}}};
  res.status = status;
  res.set_content(Dump(body), protocol::kJson);
}

void WritePage(httplib::Response& res, const PageApi::Page& page) {
  res.status = page.status;
  res.set_content(page.body, page.contentType.c_str());
}

}  // namespace

// The state is held by reference, as PageApi holds it, so the ServerState has to outlive this
// object.
HttpRoutes::HttpRoutes(ServerState& state)
    : state_(state),
      accounts_(state),
      scripts_(state),
      content_(state),
      purchases_(state),
      events_(state),
      pages_(state) {}

// The routes capture `this`, so this object must stay at its address for as long as the server can
// run them. The three login handlers ignore the ticket header; the other client calls pass it on.
void HttpRoutes::Install(httplib::Server& http) {
  Client(http, protocol::kLoginAndroidDevice, [this](const std::string&, const FieldReader& body) {
    return accounts_.LoginWithAndroidDevice(body);
  });
  Client(http, protocol::kLoginGameServices, [this](const std::string&, const FieldReader& body) {
    return accounts_.LoginWithGameServices(body);
  });
  Client(http, protocol::kLoginCustom, [this](const std::string&, const FieldReader& body) {
    return accounts_.LoginWithCustomId(body);
  });
  Client(http, protocol::kLinkAndroidDevice, [this](const std::string& ticket, const FieldReader& body) {
    return accounts_.LinkAndroidDevice(ticket, body);
  });
  Client(http, protocol::kLinkGameServices, [this](const std::string& ticket, const FieldReader& body) {
    return accounts_.LinkGameServices(ticket, body);
  });
  Client(http, protocol::kLinkCustom, [this](const std::string& ticket, const FieldReader& body) {
    return accounts_.LinkCustomId(ticket, body);
  });
  Client(http, protocol::kUnlinkCustom, [this](const std::string& ticket, const FieldReader& body) {
    return accounts_.UnlinkCustomId(ticket, body);
  });
  Client(http, protocol::kLookupGameServices, [this](const std::string& ticket, const FieldReader& body) {
    return accounts_.LookupGameServices(ticket, body);
  });
  Client(http, protocol::kCombinedInfo, [this](const std::string& ticket, const FieldReader& body) {
    return accounts_.CombinedInfo(ticket, body);
  });
  Client(http, protocol::kScript, [this](const std::string& ticket, const FieldReader& body) {
    return scripts_.Execute(ticket, body);
  });
  Client(http, protocol::kCatalog, [this](const std::string& ticket, const FieldReader& body) {
    return content_.Catalog(ticket, body);
  });
  Client(http, protocol::kTitleData, [this](const std::string& ticket, const FieldReader& body) {
    return content_.TitleData(ticket, body);
  });
  Client(http, protocol::kValidateReceipt, [this](const std::string& ticket, const FieldReader& body) {
    return purchases_.ValidateReceipt(ticket, body);
  });
  Client(http, protocol::kPlayerEvent, [this](const std::string& ticket, const FieldReader& body) {
    return events_.Write(ticket, body);
  });

  http.Get(protocol::kStatus, [this](const httplib::Request&, httplib::Response& res) {
    WritePage(res, pages_.Status());
  });
  http.Get(protocol::kVersion, [this](const httplib::Request&, httplib::Response& res) {
    WritePage(res, pages_.Version());
  });
  // An absent id_token parameter arrives as an empty text.
  http.Get(protocol::kTokenInfo, [this](const httplib::Request& req, httplib::Response& res) {
    WritePage(res, pages_.TokenInfo(req.get_param_value("id_token")));
  });
  // Catches what the routes let through, chiefly exceptions from the GET pages. Only the path is
  // logged, since the query of the token page holds the ID token.
  http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
    engine::Debug::LogError("backend: unexpected failure on " + req.path);
    WriteError(res, ErrorCode::InternalError, "internal error", 500);
  });
}

// The route keeps `path` as a bare pointer, so it must point to text that lives as long as the
// server, such as a constant.
void HttpRoutes::Client(httplib::Server& http, const char* path, Call call) {
  calls_.insert_or_assign(path, std::move(call));
  http.Post(path, [this, path](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& content) {
    try {
      const std::string text = ReadBody(content, res.status);  // read whole, so the connection stays usable
      const Reply reply = Respond(path, req.get_header_value(protocol::kTitleHeader),
                                  req.get_header_value(protocol::kTicketHeader), text);
      res.status = reply.status;
      res.set_content(reply.body, protocol::kJson);
    } catch (const TooLarge&) {
      WriteError(res, ErrorCode::InvalidRequest, "the request body is too large", 413);
      // Unread body bytes would be taken for the start of the next request if the connection were
      // kept.
      ConnectionServer::CloseAfterReply();  // the rest of the body is never read
      res.set_header("Connection", "close");
    } catch (const ApiError& e) {
      // Reached when ReadBody fails; Respond turns the ApiErrors of the handlers into replies
      // itself.
      WriteError(res, e.code(), e.what(), e.httpStatus());
    }
  });
}

HttpRoutes::Reply HttpRoutes::Respond(const std::string& path, const std::string& titleId, const std::string& ticket,
                                      const std::string& text) const {
  const auto call = calls_.find(path);
  if (call == calls_.end()) return {404, ""};
  // Never sent: it only collects what WriteError produces, for the Reply returned at the end.
  httplib::Response res;
  try {
    // Checked before the body is parsed, so a wrong title is reported even when the body is
    // malformed.
    if (titleId != state_.options.titleId) {
      throw ApiError(ErrorCode::UnknownTitle, "this backend serves another title");
    }
    // Has to be a named object: FieldReader keeps a reference to it while the handler runs.
    const nlohmann::ordered_json body = RequestBody::Parse(text);
    const FieldReader fields(body, ErrorCode::InvalidRequest);
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    reply["data"] = call->second(ticket, fields);  // moved, not copied
    // Runs after the handler, so a hook that throws replaces the result with an error although the
    // handler has finished.
    if (state_.beforeReply) state_.beforeReply(path);
    return {200, Dump(reply)};
  } catch (const ApiError& e) {
    WriteError(res, e.code(), e.what(), e.httpStatus());
  } catch (const std::exception& e) {
    // The details go to the log; the client gets only a general text.
    engine::Debug::LogError("backend: " + path + " failed: " + e.what());
    WriteError(res, ErrorCode::InternalError, "internal error", 500);
  }
  return {res.status, res.body};
}

std::string HttpRoutes::ReadBody(const httplib::ContentReader& content, const int& status) {
  std::string body;
  bool tooLarge = false;
  const bool read = content([&](const char* data, std::size_t length) {
    // Tested before the append, so the text never grows past the limit; a body of exactly
    // kMaxBytes is accepted. Returning false makes httplib stop reading.
    tooLarge = body.size() + length > RequestBody::kMaxBytes;
    if (!tooLarge) body.append(data, length);
    return !tooLarge;
  });
  // Must come before the test of `read`: stopping the receiver makes the read fail too, and an
  // oversized body would then be reported as unreadable.
  if (tooLarge || status == 413) throw TooLarge();
  if (!read) throw ApiError(ErrorCode::InvalidRequest, "the request body could not be read");
  return body;
}

}  // namespace backend::server
