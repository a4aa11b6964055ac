#pragma once

// The HTTP interface between the backend client and the local backend server. Every client call
// is a POST of a JSON object; a success answers 200 with {"data": {...}}, a failure a 4xx or 5xx
// status with {"error": {"code": n, "name": "...", "message": "..."}}.
namespace backend::protocol {

inline constexpr const char* kTicketHeader = "X-Session-Ticket";
inline constexpr const char* kTitleHeader = "X-Title-Id";
inline constexpr const char* kJson = "application/json";
// The title id a client names in every call unless the game's settings give another.
inline constexpr const char* kDefaultTitleId = "vantorra";

inline constexpr const char* kLoginAndroidDevice = "/client/login/android-device";
inline constexpr const char* kLoginGameServices = "/client/login/game-services";
inline constexpr const char* kLoginCustom = "/client/login/custom";
inline constexpr const char* kLinkAndroidDevice = "/client/link/android-device";
inline constexpr const char* kLinkGameServices = "/client/link/game-services";
inline constexpr const char* kLinkCustom = "/client/link/custom";
inline constexpr const char* kUnlinkCustom = "/client/unlink/custom";
inline constexpr const char* kLookupGameServices = "/client/lookup/game-services";
inline constexpr const char* kScript = "/client/script";
inline constexpr const char* kCatalog = "/client/catalog";
inline constexpr const char* kTitleData = "/client/title-data";
inline constexpr const char* kCombinedInfo = "/client/combined-info";
inline constexpr const char* kValidateReceipt = "/client/receipt";
inline constexpr const char* kPlayerEvent = "/client/player-event";

// Plain pages (GET).
inline constexpr const char* kStatus = "/status.html";
inline constexpr const char* kVersion = "/version.html";
inline constexpr const char* kTokenInfo = "/oauth2/v3/tokeninfo";

}  // namespace backend::protocol
