#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend {

// The request records have constructors on purpose: g++ 12 destroys an aggregate temporary made
// inside a co_await expression twice, and `co_await client.Call({...})` is the natural way to
// call. With a constructor that form is safe.

// What a login (or the combined-info call) asks to get back besides the session.
struct CombinedInfoRequestParams {
  bool getTitleData = false;
  std::vector<std::string> titleDataKeys;  // empty: every entry
  bool getUserAccountInfo = false;
  bool getPlayerProfile = false;
  bool showTotalValueToDateInUsd = false;  // with the player profile
  bool showLocations = false;              // with the player profile
  bool getUserVirtualCurrency = false;
};

struct AccountInfo {
  std::string playerId;
  std::int64_t created = 0;  // ms since 1970 (UTC)
  std::optional<std::string> androidDeviceId;
  std::optional<std::string> gameServicesId;
  std::optional<std::string> gameCenterId;
  std::optional<std::string> customId;
};

struct PlayerProfileInfo {
  std::string playerId;
  std::string displayName;
  std::int64_t created = 0;
  std::optional<std::int64_t> lastLogin;
  std::optional<std::int64_t> totalValueToDateInUsd;  // in cents, when asked
  std::vector<std::string> locations;                 // when asked; the local backend knows none
};

struct CombinedInfo {
  // The title data in the order the backend delivers it.
  std::vector<std::pair<std::string, std::string>> titleData;
  std::optional<AccountInfo> accountInfo;
  std::optional<PlayerProfileInfo> playerProfile;
  std::map<std::string, int> virtualCurrency;  // "HC", "SC", "GK", "SK"
};

struct LoginWithAndroidDeviceIdRequest {
  LoginWithAndroidDeviceIdRequest() = default;
  LoginWithAndroidDeviceIdRequest(std::string id, bool create, CombinedInfoRequestParams info = {})
      : androidDeviceId(std::move(id)), createAccount(create), infoRequestParameters(std::move(info)) {}

  std::string androidDeviceId;
  bool createAccount = false;
  CombinedInfoRequestParams infoRequestParameters;
};

struct LoginWithGameServicesRequest {
  LoginWithGameServicesRequest() = default;
  LoginWithGameServicesRequest(std::string code, bool create, CombinedInfoRequestParams info = {})
      : serverAuthCode(std::move(code)), createAccount(create), infoRequestParameters(std::move(info)) {}

  std::string serverAuthCode;
  bool createAccount = false;
  CombinedInfoRequestParams infoRequestParameters;
};

struct LoginWithCustomIdRequest {
  LoginWithCustomIdRequest() = default;
  LoginWithCustomIdRequest(std::string id, bool create, CombinedInfoRequestParams info = {})
      : customId(std::move(id)), createAccount(create), infoRequestParameters(std::move(info)) {}

  std::string customId;
  bool createAccount = false;
  CombinedInfoRequestParams infoRequestParameters;
};

struct LoginResult {
  std::string playerId;
  std::string sessionTicket;
  bool newlyCreated = false;
  std::optional<std::int64_t> lastLoginTime;  // the previous login, ms since 1970; none for a new account
  CombinedInfo infoResultPayload;
};

struct LinkAndroidDeviceIdRequest {
  LinkAndroidDeviceIdRequest() = default;
  LinkAndroidDeviceIdRequest(std::string id, bool force) : androidDeviceId(std::move(id)), forceLink(force) {}

  std::string androidDeviceId;
  bool forceLink = false;  // take the id from another account that has it
};

struct LinkGameServicesRequest {
  LinkGameServicesRequest() = default;
  LinkGameServicesRequest(std::string code, bool force) : serverAuthCode(std::move(code)), forceLink(force) {}

  std::string serverAuthCode;
  bool forceLink = false;
};

struct LinkCustomIdRequest {
  LinkCustomIdRequest() = default;
  LinkCustomIdRequest(std::string id, bool force) : customId(std::move(id)), forceLink(force) {}

  std::string customId;
  bool forceLink = false;
};

struct UnlinkCustomIdRequest {
  UnlinkCustomIdRequest() = default;
  UnlinkCustomIdRequest(std::string id) : customId(std::move(id)) {}

  std::string customId;
};

// Links and unlinks report success only.
struct LinkResult {};

struct GetPlayerIdsFromGameServicesIdsRequest {
  GetPlayerIdsFromGameServicesIdsRequest() = default;
  GetPlayerIdsFromGameServicesIdsRequest(std::vector<std::string> ids) : gameServicesIds(std::move(ids)) {}

  std::vector<std::string> gameServicesIds;
};

struct GameServicesIdPair {
  std::string gameServicesId;
  std::optional<std::string> playerId;  // none when no account has that identity
};

struct GetPlayerIdsFromGameServicesIdsResult {
  std::vector<GameServicesIdPair> data;  // in the order asked
};

struct GetPlayerCombinedInfoRequest {
  GetPlayerCombinedInfoRequest() = default;
  GetPlayerCombinedInfoRequest(CombinedInfoRequestParams info) : infoRequestParameters(std::move(info)) {}

  CombinedInfoRequestParams infoRequestParameters;
};

struct GetPlayerCombinedInfoResult {
  CombinedInfo infoResultPayload;
};

}  // namespace backend
