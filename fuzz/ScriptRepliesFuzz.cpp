// The replies of the server scripts as their wire records. The first byte picks the record; the
// rest is the reply's JSON text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/online/json/ScriptReplies.h"
#include "game/online/json/TokenValidation.h"

namespace {

namespace Json = Ferrovane::Json;

// A text that parses as T gives a record whose JSON reads back as the same record.
template <class T>
void Check(std::string_view text) {
  T record;
  try {
    record = Json::Parse<T>(text);
  } catch (const Json::WireError&) {
    return;
  }
  const nlohmann::json written = Json::ToJson(record);
  const T again = Json::FromJson<T>(written);
  fuzz::Require(Json::ToJson(again) == written, "a reply does not read back as itself");
}

using Checker = void (*)(std::string_view);

const std::vector<Checker>& Records() {
  static const std::vector<Checker> records = {
      Check<Json::PulledInfo>,
      Check<Json::GetEnergyResponse>,
      Check<Json::EnterGameResponse>,
      Check<Json::GameOverResponse>,
      Check<Json::NameChangeRequest>,
      Check<Json::SimpleCurrencyResponse>,
      Check<Json::RewardedVideoReponse>,
      Check<Json::ItemModifyResponse>,
      Check<Json::PlayerInfoSmall>,
      Check<Json::SimpleResponse>,
      Check<Json::BuySkillResponse>,
      Check<Json::BuyEnergyResponse>,
      Check<Json::CollectTimeRewardResponse>,
      Check<Json::CollectChapterRewardResponse>,
      Check<Json::EquipItemsResponse>,
      Check<Json::TokenValidation>,
  };
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  const auto& records = Records();
  records[data[0] % records.size()](std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}
