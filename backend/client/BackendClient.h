#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "backend/Protocol.h"
#include "backend/client/AccountRecords.h"
#include "backend/client/BackendError.h"
#include "backend/client/ScriptRecords.h"
#include "backend/client/ServiceRecords.h"
#include "engine/core/Task.h"

namespace backend {

struct BackendClientOptions {
  std::string baseUrl;  // "http://127.0.0.1:PORT"
  std::string titleId = protocol::kDefaultTitleId;
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds requestTimeout{15000};
};

// The client library of the game backend. Every call runs its request on a worker thread and
// returns a task that completes with the call's result record, or fails with BackendCallError
// (the backend's code and message, or a transport code when the backend could not be reached or
// did not answer within the time-out); code awaiting it resumes on the main thread. A login keeps
// the session ticket, which every later call carries. Call from the main thread.
class BackendClient {
 public:
  explicit BackendClient(BackendClientOptions options);
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  // The title id sent with every call (a setting of the game).
  void SetTitleId(std::string titleId);

  engine::Task<LoginResult> LoginWithAndroidDeviceId(LoginWithAndroidDeviceIdRequest request);
  engine::Task<LoginResult> LoginWithGameServices(LoginWithGameServicesRequest request);
  engine::Task<LoginResult> LoginWithCustomId(LoginWithCustomIdRequest request);

  engine::Task<LinkResult> LinkAndroidDeviceId(LinkAndroidDeviceIdRequest request);
  engine::Task<LinkResult> LinkGameServices(LinkGameServicesRequest request);
  engine::Task<LinkResult> LinkCustomId(LinkCustomIdRequest request);
  engine::Task<LinkResult> UnlinkCustomId(UnlinkCustomIdRequest request);
  engine::Task<GetPlayerIdsFromGameServicesIdsResult> GetPlayerIdsFromGameServicesIds(
      GetPlayerIdsFromGameServicesIdsRequest request);

  engine::Task<ExecuteScriptResult> ExecuteScript(ExecuteScriptRequest request);
  engine::Task<GetCatalogItemsResult> GetCatalogItems(GetCatalogItemsRequest request);
  engine::Task<GetTitleDataResult> GetTitleData(GetTitleDataRequest request);
  engine::Task<GetPlayerCombinedInfoResult> GetPlayerCombinedInfo(GetPlayerCombinedInfoRequest request);
  engine::Task<ValidatePurchaseReceiptResult> ValidatePurchaseReceipt(ValidatePurchaseReceiptRequest request);
  engine::Task<WritePlayerEventResult> WritePlayerEvent(WritePlayerEventRequest request);

  // A login has succeeded and its session was not forgotten since.
  bool IsClientLoggedIn() const;
  // The player id of the current session; empty before the first login.
  std::string playerId() const;
  void ForgetAllCredentials();

  // Closes the connections kept alive for the next calls (before the app pauses or a local server
  // stops); later calls open new ones.
  void CloseIdleConnections();

  // Blocks until no call is running, or `timeout` has passed (false then). For shutdown and tests.
  bool WaitForIdle(std::chrono::milliseconds timeout) const;

 private:
  struct Shared;
  template <class Result>
  using Reader = std::function<Result(const nlohmann::ordered_json& data)>;

  // `needsSession`: fails with 1074 at once when no login holds a ticket.
  template <class Result>
  engine::Task<Result> Send(const char* path, nlohmann::ordered_json body, bool needsSession, Reader<Result> read);
  engine::Task<LoginResult> SendLogin(const char* path, nlohmann::ordered_json body);

  std::shared_ptr<Shared> shared_;
};

}  // namespace backend
