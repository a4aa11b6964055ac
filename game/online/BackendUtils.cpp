/*
 * Sends the game's requests to the backend client and turns its failures into BackendException.
 * Plain client calls go through Wrap and have no side effects on the session. Script calls take a
 * longer path: NewScriptRequest fills in the revision and session fields, RunScript awaits the
 * reply, and on failure ReactTo may start a login or a restart before the exception reaches the
 * caller. The client pointer is shared by all of them and has to be set first.
 */
#include "game/online/BackendUtils.h"

#include "backend/ErrorCode.h"
#include "game/data/Const.h"
#include "game/data/TitleData.h"
#include "game/foundation/Utils.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/MyProfile.h"

using backend::ErrorCode;

// The name is looked up from the code, so records made here carry the same names as the library's
// own lookup gives.
backend::BackendError BackendUtils::MakeError(int code, std::string message) {
  backend::BackendError error;
  error.code = code;
  error.name = std::string(backend::ErrorName(static_cast<ErrorCode>(code)));
  error.message = std::move(message);
  return error;
}

// Turns a missing client into a ConnectionFailed exception, so callers handle it like other
// backend failures.
backend::BackendClient& BackendUtils::RequireClient() {
  if (!client_) throw BackendException(MakeError(static_cast<int>(ErrorCode::ConnectionFailed), "no backend client"));
  return *client_;
}

backend::ExecuteScriptRequest BackendUtils::NewScriptRequest(std::string functionName, Arguments functionParameter) {
  backend::ExecuteScriptRequest request;
  // -1 stands for no fixed revision; another value, say 42, is sent as the specific revision.
  if (TitleData::scriptVersion == -1) {
    request.revisionSelection = backend::ScriptRevisionSelection::Live;
  } else {
    request.revisionSelection = backend::ScriptRevisionSelection::Specific;
    request.specificRevision = TitleData::scriptVersion;
  }
  request.generateServerEvents = true;
  // Keyed writes on an array or a string would throw, so an argument that isn't an object is
  // replaced by an empty one and its content is dropped.
  if (!functionParameter.is_object()) functionParameter = Arguments::object();
  functionParameter["sessionTicket"] = MyProfile::sessionTicket;
  // Sent as text with a leading underscore: a version of 7 goes out as "_7".
  functionParameter["version"] = "_" + std::to_string(Const::backendVersion);
  request.functionName = std::move(functionName);
  request.functionParameter = std::move(functionParameter);
  return request;
}

engine::Task<nlohmann::json> BackendUtils::RunScript(backend::ExecuteScriptRequest request) {
  auto& client = RequireClient();
  AsyncGetResponse<backend::ExecuteScriptResult> response = co_await Complete(client.ExecuteScript(std::move(request)));
  // The failure is held here, not thrown at once, so that the reaction below finishes before the
  // caller sees the exception.
  std::optional<BackendException> failure;
  if (response.error) {
    failure.emplace(std::move(*response.error));
  } else if (!response.result->functionResult) {
    // A call that succeeded but brought no function result is treated as a script error, and so
    // also leads to the new login in ReactTo.
    failure.emplace(MakeError(static_cast<int>(ErrorCode::ScriptRequestError)));
  }
  if (!failure) co_return std::move(*response.result->functionResult);
  co_await ReactTo(failure->code());
  throw *failure;
}

// Called by RunScript only, so the plain client calls don't trigger it. The session codes hold the
// caller's exception back by the half-second delay; other codes pass straight through. The profile
// is looked up after the delay because it may have gone in the meantime, and a missing instance
// just skips the reaction.
engine::Task<void> BackendUtils::ReactTo(int code) {
  switch (static_cast<ErrorCode>(code)) {
    case ErrorCode::NotAuthenticated:
    case ErrorCode::ExpiredTicket:
    case ErrorCode::ScriptRequestError:
      co_await engine::Delay(500);
      if (MyProfile* profile = MyProfile::Instance()) profile->Login(true);
      break;
    case ErrorCode::AccountBanned:
      if (ConnectionStatus* monitor = ConnectionStatus::Instance(); monitor && !Utils::InSplash()) monitor->Restart();
      break;
    default:
      break;
  }
}

// A plain function, not a coroutine: without a client, RequireClient throws out of the call
// itself, before there is a task to await. The same holds for the forwarding calls below that
// start with RequireClient. In RunScript, a coroutine, the same throw happens inside the task.
engine::Task<backend::GetCatalogItemsResult> BackendUtils::GetCatalogItems(backend::GetCatalogItemsRequest request) {
  return Wrap(RequireClient().GetCatalogItems(std::move(request)));
}

engine::Task<backend::LoginResult> BackendUtils::LoginWithAndroidDeviceID(
    backend::LoginWithAndroidDeviceIdRequest request) {
  return Wrap(RequireClient().LoginWithAndroidDeviceId(std::move(request)));
}

engine::Task<backend::LoginResult> BackendUtils::LoginWithGoogleAccount(backend::LoginWithGameServicesRequest request) {
  return Wrap(RequireClient().LoginWithGameServices(std::move(request)));
}

engine::Task<backend::LoginResult> BackendUtils::LoginWithCustomID(backend::LoginWithCustomIdRequest request) {
  return Wrap(RequireClient().LoginWithCustomId(std::move(request)));
}

engine::Task<backend::LinkResult> BackendUtils::LinkAndroidDeviceID(backend::LinkAndroidDeviceIdRequest request) {
  return Wrap(RequireClient().LinkAndroidDeviceId(std::move(request)));
}

engine::Task<backend::LinkResult> BackendUtils::LinkGoogleAccount(backend::LinkGameServicesRequest request) {
  return Wrap(RequireClient().LinkGameServices(std::move(request)));
}

engine::Task<backend::LinkResult> BackendUtils::LinkCustomID(backend::LinkCustomIdRequest request) {
  return Wrap(RequireClient().LinkCustomId(std::move(request)));
}

engine::Task<backend::LinkResult> BackendUtils::UnlinkCustomID(backend::UnlinkCustomIdRequest request) {
  return Wrap(RequireClient().UnlinkCustomId(std::move(request)));
}

engine::Task<backend::GetPlayerIdsFromGameServicesIdsResult> BackendUtils::GetPlayerIdsFromGoogleIds(
    backend::GetPlayerIdsFromGameServicesIdsRequest request) {
  return Wrap(RequireClient().GetPlayerIdsFromGameServicesIds(std::move(request)));
}

// The failure is delivered through the returned task, so the caller meets it when awaiting. The
// login test is also false for a missing client, so RequireClient can't throw after it.
engine::Task<backend::ValidatePurchaseReceiptResult> BackendUtils::ValidateGooglePlayPurchase(
    backend::ValidatePurchaseReceiptRequest request) {
  if (!IsClientLoggedIn()) {
    return engine::Task<backend::ValidatePurchaseReceiptResult>::FromException(
        std::make_exception_ptr(BackendException(MakeError(static_cast<int>(ErrorCode::NotAuthenticated)))));
  }
  return Wrap(RequireClient().ValidatePurchaseReceipt(std::move(request)));
}

engine::Task<backend::GetPlayerCombinedInfoResult> BackendUtils::GetPlayerCombinedInfo(
    backend::GetPlayerCombinedInfoRequest request) {
  return Wrap(RequireClient().GetPlayerCombinedInfo(std::move(request)));
}

engine::Task<backend::GetTitleDataResult> BackendUtils::GetTitleData(backend::GetTitleDataRequest request) {
  return Wrap(RequireClient().GetTitleData(std::move(request)));
}
