// Every server script of the local backend with arguments from the input, run by the harness's
// logged-in player. The first byte picks the script; the rest is its argument map's JSON.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Protocol.h"
#include "backend/server/RequestBody.h"
#include "fuzz/FuzzServer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  fuzz::FuzzServer& server = fuzz::FuzzServer::Get();
  const std::vector<std::string>& names = server.scriptNames();
  const std::string arguments = fuzz::Text(data + 1, size - 1);
  if (backend::server::RequestBody::Depth(arguments) > fuzz::FuzzServer::kMaxDepth) return 0;
  nlohmann::ordered_json body = {{"function", names[data[0] % names.size()]}};
  const auto parsed = nlohmann::ordered_json::parse(arguments, nullptr, false);
  // Arguments that are no JSON go as a text, which the server must refuse as well.
  body["arguments"] = parsed.is_discarded() ? nlohmann::ordered_json(arguments) : parsed;
  const std::string text = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  fuzz::CheckReply(backend::protocol::kScript, server.Call(backend::protocol::kScript, text, true));
  return 0;
}
