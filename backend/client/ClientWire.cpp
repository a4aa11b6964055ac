/*
 * Translates between the client's records and the JSON of the backend's interface. The Body
 * overloads build what BackendClient posts, and the Read functions turn the data of a successful
 * reply into result records. Required fields are read with at() and get(), which throw a JSON
 * exception that BackendClient::Send reports as an invalid reply; optional ones fall back to an
 * empty or default value. No state is kept, so the functions can run on the caller's thread or a
 * worker.
 */
#include "backend/client/ClientWire.h"

namespace backend {

namespace {

using Json = ClientWire::Json;

// A missing key and an explicit null both give no value, while an empty string counts as a value.
// Any other type throws.
std::optional<std::string> OptionalText(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return it->get<std::string>();
}

// Follows the rules of OptionalText for whole numbers; ReadInfo uses it for an amount in cents
// too.
std::optional<std::int64_t> OptionalTime(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return it->get<std::int64_t>();
}

// Json keeps its keys in insertion order and the vector preserves that: {"b":"1","a":"2"} gives b
// before a. A map would sort them. A value that is not a string throws.
std::vector<std::pair<std::string, std::string>> TextPairs(const Json& object) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [key, value] : object.items()) pairs.emplace_back(key, value.get<std::string>());
  return pairs;
}

// The order of the reply is lost here, as the map sorts by currency code: {"SC":500,"HC":20} is
// walked as HC, then SC.
std::map<std::string, int> Amounts(const Json& object) {
  std::map<std::string, int> amounts;
  for (const auto& [key, value] : object.items()) amounts[key] = value.get<int>();
  return amounts;
}

}  // namespace

// A braced list in which each element is a pair starting with a string becomes a JSON object; one
// element of another form would turn the whole list into an array. An empty titleDataKeys is sent
// as [], which asks for every entry.
Json ClientWire::Info(const CombinedInfoRequestParams& params) {
  return {{"titleData", params.getTitleData},
          {"titleDataKeys", params.titleDataKeys},
          {"accountInfo", params.getUserAccountInfo},
          {"playerProfile", params.getPlayerProfile},
          {"totalValueToDateInUsd", params.showTotalValueToDateInUsd},
          {"locations", params.showLocations},
          {"virtualCurrency", params.getUserVirtualCurrency}};
}

Json ClientWire::Body(const LoginWithAndroidDeviceIdRequest& request) {
  return {{"deviceId", request.androidDeviceId},
          {"createAccount", request.createAccount},
          {"info", Info(request.infoRequestParameters)}};
}

Json ClientWire::Body(const LoginWithGameServicesRequest& request) {
  return {{"serverAuthCode", request.serverAuthCode},
          {"createAccount", request.createAccount},
          {"info", Info(request.infoRequestParameters)}};
}

Json ClientWire::Body(const LoginWithCustomIdRequest& request) {
  return {{"customId", request.customId},
          {"createAccount", request.createAccount},
          {"info", Info(request.infoRequestParameters)}};
}

Json ClientWire::Body(const LinkAndroidDeviceIdRequest& request) {
  return {{"deviceId", request.androidDeviceId}, {"forceLink", request.forceLink}};
}

Json ClientWire::Body(const LinkGameServicesRequest& request) {
  return {{"serverAuthCode", request.serverAuthCode}, {"forceLink", request.forceLink}};
}

Json ClientWire::Body(const LinkCustomIdRequest& request) {
  return {{"customId", request.customId}, {"forceLink", request.forceLink}};
}

// Even a single pair needs both sets of braces to become an object: {"customId": "x"}, where one
// set would give the array ["customId", "x"].
Json ClientWire::Body(const UnlinkCustomIdRequest& request) { return {{"customId", request.customId}}; }

Json ClientWire::Body(const GetPlayerIdsFromGameServicesIdsRequest& request) {
  return {{"gameServicesIds", request.gameServicesIds}};
}

Json ClientWire::Body(const GetPlayerCombinedInfoRequest& request) {
  return {{"info", Info(request.infoRequestParameters)}};
}

Json ClientWire::Body(const ExecuteScriptRequest& request) {
  Json body = {{"function", request.functionName},
               {"arguments", request.functionParameter},
               {"generateEvents", request.generateServerEvents}};
  // The key is sent in either case: a Specific selection of revision 7 gives "revision": 7, any
  // other selection gives null and ignores specificRevision. Both arms are wrapped in Json because
  // the conditional needs one common type.
  body["revision"] = request.revisionSelection == ScriptRevisionSelection::Specific ? Json(request.specificRevision)
                                                                                     : Json(nullptr);
  return body;
}

Json ClientWire::Body(const GetCatalogItemsRequest& request) { return {{"catalogVersion", request.catalogVersion}}; }

Json ClientWire::Body(const GetTitleDataRequest& request) { return {{"keys", request.keys}}; }

Json ClientWire::Body(const ValidatePurchaseReceiptRequest& request) {
  return {{"receiptJson", request.receiptJson}, {"signature", request.signature}};
}

Json ClientWire::Body(const WritePlayerEventRequest& request) {
  return {{"eventName", request.eventName}, {"body", request.body}};
}

// Shared by ReadLogin and ReadCombinedInfo. A section absent from the reply leaves its field
// empty, so callers can tell that it was not delivered.
CombinedInfo ClientWire::ReadInfo(const Json& info) {
  CombinedInfo result;
  if (const auto it = info.find("titleData"); it != info.end()) result.titleData = TextPairs(*it);
  if (const auto it = info.find("accountInfo"); it != info.end()) {
    // Filled by position, so the order must match the fields of AccountInfo. The four optional ids
    // have the same type, and swapping two would still compile.
    result.accountInfo = AccountInfo{it->at("playerId").get<std::string>(), it->at("created").get<std::int64_t>(),
                                     OptionalText(*it, "androidDeviceId"), OptionalText(*it, "gameServicesId"),
                                     OptionalText(*it, "gameCenterId"), OptionalText(*it, "customId")};
  }
  if (const auto it = info.find("playerProfile"); it != info.end()) {
    // Also by position: lastLogin and totalValueToDateInUsd share a type and must keep this order.
    // The empty list at the end stands for the locations, filled below if the reply has them.
    PlayerProfileInfo profile{it->at("playerId").get<std::string>(), it->at("displayName").get<std::string>(),
                              it->at("created").get<std::int64_t>(), OptionalTime(*it, "lastLogin"),
                              OptionalTime(*it, "totalValueToDateInUsd"), {}};
    if (const auto locations = it->find("locations"); locations != it->end()) {
      profile.locations = locations->get<std::vector<std::string>>();
    }
    result.playerProfile = std::move(profile);
  }
  if (const auto it = info.find("virtualCurrency"); it != info.end()) result.virtualCurrency = Amounts(*it);
  return result;
}

// Player id, ticket and newlyCreated are required, so a reply without one of them never becomes a
// session. A missing "info" is replaced by an empty object, from which ReadInfo returns an empty
// CombinedInfo.
LoginResult ClientWire::ReadLogin(const Json& data) {
  return LoginResult{data.at("playerId").get<std::string>(), data.at("sessionTicket").get<std::string>(),
                     data.at("newlyCreated").get<bool>(), OptionalTime(data, "lastLogin"),
                     ReadInfo(data.value("info", Json::object()))};
}

// The content is ignored: that the post did not fail is the whole result.
LinkResult ClientWire::ReadLink(const Json&) { return {}; }

GetPlayerIdsFromGameServicesIdsResult ClientWire::ReadPlayerIds(const Json& data) {
  GetPlayerIdsFromGameServicesIdsResult result;
  for (const auto& pair : data.at("data")) {
    // An identity without an account keeps its entry, with no player id, so the result has one
    // entry for each in the reply, in the same order.
    result.data.push_back({pair.at("gameServicesId").get<std::string>(), OptionalText(pair, "playerId")});
  }
  return result;
}

// Here "info" is the very thing asked for, so unlike in ReadLogin its absence is an error.
GetPlayerCombinedInfoResult ClientWire::ReadCombinedInfo(const Json& data) { return {ReadInfo(data.at("info"))}; }

ExecuteScriptResult ClientWire::ReadScript(const Json& data) {
  ExecuteScriptResult result;
  result.functionName = data.at("function").get<std::string>();
  result.revision = data.value("revision", 0);
  // A null result is treated like a missing one. The conversion to nlohmann::json sorts the keys
  // of objects, so their order in the reply is not kept.
  if (const auto it = data.find("result"); it != data.end() && !it->is_null()) result.functionResult = nlohmann::json(*it);
  // An error of the script arrives inside a successful reply and does not fail the task, so
  // callers have to look at this field themselves.
  if (const auto it = data.find("error"); it != data.end() && it->is_object()) {
    result.error = ScriptExecutionError{it->value("name", ""), it->value("message", "")};
  }
  return result;
}

GetCatalogItemsResult ClientWire::ReadCatalog(const Json& data) {
  GetCatalogItemsResult result;
  result.catalogVersion = data.at("CatalogVersion").get<std::string>();
  for (const auto& item : data.at("Catalog")) {
    // One item without a required field fails the whole catalog; only the display name and custom
    // data may be missing. The bundled amounts come before the prices, and as both are built by
    // Amounts, a swap would go unnoticed by the compiler.
    result.catalog.push_back({item.at("ItemId").get<std::string>(), item.at("ItemClass").get<std::string>(),
                              item.value("DisplayName", ""), item.value("CustomData", ""),
                              Amounts(item.at("Bundle").at("BundledVirtualCurrencies")),
                              Amounts(item.at("VirtualCurrencyPrices"))});
  }
  return result;
}

GetTitleDataResult ClientWire::ReadTitleData(const Json& data) { return {TextPairs(data.at("data"))}; }

ValidatePurchaseReceiptResult ClientWire::ReadReceipt(const Json& data) {
  // Without "credited" the receipt still reads as valid, with no amounts.
  return {data.at("productId").get<std::string>(), Amounts(data.value("credited", Json::object()))};
}

WritePlayerEventResult ClientWire::ReadPlayerEvent(const Json& data) { return {data.at("eventId").get<std::string>()}; }

}  // namespace backend
