// The pending purchases kept in the stored setting "pendingPurchases2" through
// Purchaser::ReadPending, then a purchase added to the list and removed again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/online/Purchaser.h"

namespace {

const std::string kCorruptKey = std::string(Purchaser::kPendingKey) + ".corrupt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  static const std::filesystem::path folder = fuzz::ScratchFolder("pending-purchases");
  static const bool settings = (engine::PlayerPrefs::ResetForTests(folder), true);  // once, in the harness's folder
  (void)settings;
  engine::PlayerPrefs::DeleteKey(kCorruptKey);
  engine::PlayerPrefs::SetString(Purchaser::kPendingKey, fuzz::Text(data, size));
  const std::string text = engine::PlayerPrefs::GetString(Purchaser::kPendingKey);  // as stored: UTF-8 mended
  const int errors = fuzz::ErrorsLogged();
  const Purchaser::PendingPurchases list = Purchaser::ReadPending();
  if (fuzz::ErrorsLogged() > errors) {
    fuzz::Require(list.purchases.empty() && !engine::PlayerPrefs::HasKey(Purchaser::kPendingKey),
                  "a refused list is still read");
    fuzz::Require(engine::PlayerPrefs::GetString(kCorruptKey) == text, "a refused list is not kept aside whole");
    return 0;
  }
  // A new purchase joins the list read, and leaves it as it was when removed.
  const Purchaser::PendingPurchase added{"fuzz-receipt", 1.99, "EUR", "hc", "hc_1", true};
  const bool known = [&] {
    for (const auto& p : list.purchases)
      if (p.receipt == added.receipt) return true;
    return false;
  }();
  Purchaser::SaveNewPurchase(added);
  const Purchaser::PendingPurchases grown = Purchaser::ReadPending();
  fuzz::Require(grown.purchases.size() == list.purchases.size() + (known ? 0 : 1), "a new purchase is not kept once");
  for (std::size_t i = 0; i < list.purchases.size(); ++i)
    fuzz::Require(grown.purchases[i] == list.purchases[i], "a kept purchase changed when another was added");
  if (known) return 0;
  fuzz::Require(grown.purchases.back() == added, "a new purchase reads back otherwise");
  Purchaser::RemoveSavedPurchase(added.receipt);
  fuzz::Require(Purchaser::ReadPending().purchases == list.purchases, "removing a purchase changed the others");
  return 0;
}
