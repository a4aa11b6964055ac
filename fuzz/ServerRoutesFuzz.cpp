// Every client route of the local backend with a request body from the input. The first byte picks
// the route and whether the harness's player's ticket goes with it; the rest is the body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backend/Protocol.h"
#include "fuzz/FuzzServer.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace protocol = backend::protocol;

const std::vector<std::string> kRoutes = {
    protocol::kLoginAndroidDevice, protocol::kLoginGameServices, protocol::kLoginCustom,
    protocol::kLinkAndroidDevice,  protocol::kLinkGameServices,  protocol::kLinkCustom,
    protocol::kUnlinkCustom,       protocol::kLookupGameServices, protocol::kScript,
    protocol::kCatalog,            protocol::kTitleData,         protocol::kCombinedInfo,
    protocol::kValidateReceipt,    protocol::kPlayerEvent,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  const std::string body = fuzz::Text(data + 1, size - 1);
  const std::string& route = kRoutes[(data[0] & 0x7f) % kRoutes.size()];
  const bool asPlayer = (data[0] & 0x80) == 0;
  fuzz::CheckReply(route, fuzz::FuzzServer::Get().Call(route, body, asPlayer));
  return 0;
}
