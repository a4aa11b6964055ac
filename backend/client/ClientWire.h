#pragma once

#include <nlohmann/json.hpp>

#include "backend/client/AccountRecords.h"
#include "backend/client/ScriptRecords.h"
#include "backend/client/ServiceRecords.h"

namespace backend {

// The JSON bodies of the client's requests and the reading of the backend's replies (the "data"
// object of backend/Protocol.h). A reply of the wrong shape throws nlohmann::json::exception,
// which the client reports as an invalid reply.
class ClientWire {
 public:
  using Json = nlohmann::ordered_json;

  static Json Body(const LoginWithAndroidDeviceIdRequest& request);
  static Json Body(const LoginWithGameServicesRequest& request);
  static Json Body(const LoginWithCustomIdRequest& request);
  static Json Body(const LinkAndroidDeviceIdRequest& request);
  static Json Body(const LinkGameServicesRequest& request);
  static Json Body(const LinkCustomIdRequest& request);
  static Json Body(const UnlinkCustomIdRequest& request);
  static Json Body(const GetPlayerIdsFromGameServicesIdsRequest& request);
  static Json Body(const GetPlayerCombinedInfoRequest& request);
  static Json Body(const ExecuteScriptRequest& request);
  static Json Body(const GetCatalogItemsRequest& request);
  static Json Body(const GetTitleDataRequest& request);
  static Json Body(const ValidatePurchaseReceiptRequest& request);
  static Json Body(const WritePlayerEventRequest& request);

  static LoginResult ReadLogin(const Json& data);
  static LinkResult ReadLink(const Json& data);
  static GetPlayerIdsFromGameServicesIdsResult ReadPlayerIds(const Json& data);
  static GetPlayerCombinedInfoResult ReadCombinedInfo(const Json& data);
  static ExecuteScriptResult ReadScript(const Json& data);
  static GetCatalogItemsResult ReadCatalog(const Json& data);
  static GetTitleDataResult ReadTitleData(const Json& data);
  static ValidatePurchaseReceiptResult ReadReceipt(const Json& data);
  static WritePlayerEventResult ReadPlayerEvent(const Json& data);

 private:
  static Json Info(const CombinedInfoRequestParams& params);
  static CombinedInfo ReadInfo(const Json& info);
};

}  // namespace backend
