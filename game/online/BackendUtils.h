#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "backend/client/BackendClient.h"
#include "engine/core/Task.h"
#include "game/online/json/WireMapping.h"

// The game's one doorway to the backend: every client call as an awaited task that yields the
// call's result or fails with BackendException. ExecuteScript runs a named server script, parses
// its reply into a wire record and reacts to session errors (a forced new login after 1074, 1153
// and 1210; a restart for a banned account outside the start scene). Static, main thread only.
class BackendUtils {
 public:
  // Every backend failure: the backend's error record as the client library delivered it, or one
  // made here. what() is the record's message.
  class BackendException : public std::runtime_error {
   public:
    explicit BackendException(backend::BackendError error)
        : std::runtime_error(error.message), error_(std::move(error)) {}
    const backend::BackendError& error() const { return error_; }
    int code() const { return error_.code; }

   private:
    backend::BackendError error_;
  };

  // One completed client call: exactly one of the two is set.
  template <class T>
  struct AsyncGetResponse {
    std::optional<T> result;
    std::optional<backend::BackendError> error;
  };

  // The script's argument map: strings, integers, booleans and string arrays, in insertion order.
  using Arguments = nlohmann::ordered_json;

  // The client the game talks to (set by the program at start; null in tests that need none).
  static void SetClient(backend::BackendClient* client) { client_ = client; }
  static backend::BackendClient* client() { return client_; }
  // The client holds a logged-in session.
  static bool IsClientLoggedIn() { return client_ && client_->IsClientLoggedIn(); }

  // The request of a script call: the live revision unless TitleData::scriptVersion names one,
  // server-side events on, and "sessionTicket" and "version" set in the map (a key the caller put
  // in keeps its place and takes the channel's value; otherwise they follow in that order).
  static backend::ExecuteScriptRequest NewScriptRequest(std::string functionName,
                                                        Arguments functionParameter = Arguments::object());

  template <class T>
  static engine::Task<T> ExecuteScript(std::string functionName, Arguments functionParameter = Arguments::object()) {
    auto request = NewScriptRequest(std::move(functionName), std::move(functionParameter));
    co_return co_await ExecuteScript<T>(std::move(request));
  }

  // Runs a prepared request. A reply that does not fit T fails with the parser's WireError,
  // without the session reactions.
  template <class T>
  static engine::Task<T> ExecuteScript(backend::ExecuteScriptRequest request) {
    const nlohmann::json reply = co_await RunScript(std::move(request));
    co_return Ferrovane::Json::FromJson<T>(reply);
  }

  // The client calls, each passing the request unchanged and returning the result unchanged.
  static engine::Task<backend::GetCatalogItemsResult> GetCatalogItems(backend::GetCatalogItemsRequest request);
  static engine::Task<backend::LoginResult> LoginWithAndroidDeviceID(backend::LoginWithAndroidDeviceIdRequest request);
  static engine::Task<backend::LoginResult> LoginWithGoogleAccount(backend::LoginWithGameServicesRequest request);
  static engine::Task<backend::LoginResult> LoginWithCustomID(backend::LoginWithCustomIdRequest request);
  static engine::Task<backend::LinkResult> LinkAndroidDeviceID(backend::LinkAndroidDeviceIdRequest request);
  static engine::Task<backend::LinkResult> LinkGoogleAccount(backend::LinkGameServicesRequest request);
  static engine::Task<backend::LinkResult> LinkCustomID(backend::LinkCustomIdRequest request);
  static engine::Task<backend::LinkResult> UnlinkCustomID(backend::UnlinkCustomIdRequest request);
  static engine::Task<backend::GetPlayerIdsFromGameServicesIdsResult> GetPlayerIdsFromGoogleIds(
      backend::GetPlayerIdsFromGameServicesIdsRequest request);
  // Fails with 1074 at once, without a call, when the client is not logged in.
  static engine::Task<backend::ValidatePurchaseReceiptResult> ValidateGooglePlayPurchase(
      backend::ValidatePurchaseReceiptRequest request);
  static engine::Task<backend::GetPlayerCombinedInfoResult> GetPlayerCombinedInfo(
      backend::GetPlayerCombinedInfoRequest request);
  static engine::Task<backend::GetTitleDataResult> GetTitleData(backend::GetTitleDataRequest request);

  // An error record with only a code (the ones the channel makes itself).
  static backend::BackendError MakeError(int code, std::string message = {});

 private:
  // The script's function result, or the failure after the session reactions.
  static engine::Task<nlohmann::json> RunScript(backend::ExecuteScriptRequest request);
  static engine::Task<void> ReactTo(int code);

  template <class T>
  static engine::Task<AsyncGetResponse<T>> Complete(engine::Task<T> call) {
    AsyncGetResponse<T> response;
    try {
      response.result.emplace(co_await call);
    } catch (const backend::BackendCallError& e) {
      response.error.emplace(e.error());
    }
    co_return response;
  }

  template <class T>
  static engine::Task<T> Wrap(engine::Task<T> call) {
    AsyncGetResponse<T> response = co_await Complete(std::move(call));
    if (response.error) throw BackendException(std::move(*response.error));
    co_return std::move(*response.result);
  }

  static backend::BackendClient& RequireClient();

  static inline backend::BackendClient* client_ = nullptr;
};

using BackendException = BackendUtils::BackendException;
