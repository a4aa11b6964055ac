#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "backend/Codec.h"
#include "backend/SigningKey.h"

namespace backend {

// Store receipts of the local platform store. A receipt is the purchase data, a JSON object text
// with at least "orderId" (unique per purchase) and "productId" (the catalog id of the bought pack),
// and its signature: the Base64 text of the Ed25519 signature of those exact bytes, made with the
// receipt key in the backend's data folder. The store signs; the backend checks and credits.
class ReceiptSigning {
 public:
  static std::filesystem::path KeyPath(const std::filesystem::path& dataDir) { return dataDir / "receipt-signing.key"; }

  static std::optional<SigningKey> OpenKey(const std::filesystem::path& dataDir, std::string& error) {
    return SigningKey::LoadOrCreate(KeyPath(dataDir), error);
  }

  static std::string Sign(const SigningKey& key, std::string_view receiptJson) {
    return Codec::Base64(key.Sign(receiptJson));
  }

  static bool Verify(const SigningKey& key, std::string_view receiptJson, std::string_view signature) {
    const auto raw = Codec::FromBase64(signature);
    return raw && key.Verify(receiptJson, *raw);
  }
};

}  // namespace backend
