#pragma once

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backend/Codec.h"
#include "backend/SigningKey.h"

namespace backend {

// What a game-services identity token says.
struct IdentityClaims {
  std::string issuer;
  std::string subject;   // the game-services user id
  std::string audience;  // the client the token was issued to
  std::int64_t issuedAt = 0;   // seconds since 1970
  std::int64_t expiresAt = 0;  // seconds since 1970
  std::string use;  // IdentityToken::kIdToken or IdentityToken::kServerAuthCode
};

// The tokens of the local game-services sign-in: base64url(claims JSON) "." base64url(signature),
// signed with the identity key in the backend's data folder. The sign-in mints an ID token (checked
// by the token-info page) and server auth codes (used by the backend's logins and links); each kind
// is accepted only where it belongs.
class IdentityToken {
 public:
  static constexpr std::string_view kIdToken = "id";
  static constexpr std::string_view kServerAuthCode = "code";

  static std::filesystem::path KeyPath(const std::filesystem::path& dataDir) { return dataDir / "identity-signing.key"; }

  static std::optional<SigningKey> OpenKey(const std::filesystem::path& dataDir, std::string& error) {
    return SigningKey::LoadOrCreate(KeyPath(dataDir), error);
  }

  // Every token is new ("jti", random), so two minted alike in one second are still two (a server
  // auth code is accepted once).
  static std::string Mint(const SigningKey& key, const IdentityClaims& claims) {
    unsigned char nonce[16];
    if (RAND_bytes(nonce, sizeof nonce) != 1) throw std::runtime_error("no random bytes for a token");
    const nlohmann::json body = {{"iss", claims.issuer},   {"sub", claims.subject},   {"aud", claims.audience},
                                 {"iat", claims.issuedAt}, {"exp", claims.expiresAt}, {"use", claims.use},
                                 {"jti", Codec::Hex(std::string_view(reinterpret_cast<const char*>(nonce), sizeof nonce))}};
    const std::string payload = Codec::Base64Url(body.dump());
    return payload + "." + Codec::Base64Url(key.Sign(payload));
  }

  // The claims of a well-formed token signed with `key`; null otherwise. Expiry is the reader's check.
  static std::optional<IdentityClaims> Read(const SigningKey& key, std::string_view token) {
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view payload = token.substr(0, dot);
    const auto signature = Codec::FromBase64Url(token.substr(dot + 1));
    if (!signature || !key.Verify(payload, *signature)) return std::nullopt;
    const auto text = Codec::FromBase64Url(payload);
    if (!text) return std::nullopt;
    const nlohmann::json body = nlohmann::json::parse(*text, nullptr, false);
    if (!body.is_object()) return std::nullopt;
    IdentityClaims claims;
    if (!ReadField(body, "iss", claims.issuer) || !ReadField(body, "sub", claims.subject) ||
        !ReadField(body, "aud", claims.audience) || !ReadField(body, "iat", claims.issuedAt) ||
        !ReadField(body, "exp", claims.expiresAt) || !ReadField(body, "use", claims.use)) {
      return std::nullopt;
    }
    return claims;
  }

 private:
  static bool ReadField(const nlohmann::json& body, const char* name, std::string& out) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  }
  static bool ReadField(const nlohmann::json& body, const char* name, std::int64_t& out) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_number_integer()) return false;
    out = it->get<std::int64_t>();
    return true;
  }
};

}  // namespace backend
