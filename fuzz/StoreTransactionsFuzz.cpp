// The local store's file of unfinished purchases, store-transactions.json, through
// services::LocalStore::Unfinished, then one of them completed. A file that is no list of
// purchases is logged and moved aside whole.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "fuzz/FuzzSupport.h"
#include "services/LocalStore.h"

namespace {

namespace fs = std::filesystem;

// Made once per process. The persistent data path is pointed at the scratch folder on the first
// call, before LocalStore is asked for its file.
const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path made = fuzz::ScratchFolder("store");
    engine::Application::SetPersistentDataPath(made);
    return made;
  }();
  return folder;
}

// Removal errors land in `error` and are ignored. Only direct entries are removed, and a subfolder
// that is not empty stays.
void Empty(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path(), error);
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const fs::path& folder = Folder();
  // A ".corrupt" file left by an earlier input could otherwise be mistaken for this input's.
  Empty(folder);
  const fs::path file = services::LocalStore::File();
  const std::string text = fuzz::Text(data, size);
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // Unfinished reads it. Binary mode keeps the bytes unchanged for the comparison below.
  std::ofstream(file, std::ios::binary) << text;
  const int errors = fuzz::ErrorsLogged();
  const std::vector<services::StorePurchase> all = services::LocalStore::Unfinished();
  // Unfinished returns a plain list, so a refusal is told from a valid empty list by the growth of
  // the error count since `errors` was taken.
  if (fuzz::ErrorsLogged() > errors) {
    fuzz::Require(all.empty() && !fs::exists(file), "a refused file is still read");
    fuzz::Require(Read(file.string() + ".corrupt") == text, "a refused file is not moved aside whole");
    return 0;
  }
  if (all.empty()) return 0;
  // Completing the first leaves the others, in their order.
  services::LocalStore::ConfirmPendingPurchase(all.front().transactionId);
  const std::vector<services::StorePurchase> left = services::LocalStore::Unfinished();
  fuzz::Require(fuzz::ErrorsLogged() == errors, "a written file does not read back");
  // With three purchases, two must be left, and left[0] is compared with all[1], left[1] with
  // all[2].
  fuzz::Require(left.size() + 1 == all.size(), "completing a purchase did not drop it alone");
  for (std::size_t i = 0; i < left.size(); ++i)
    fuzz::Require(left[i].transactionId == all[i + 1].transactionId && left[i].receipt == all[i + 1].receipt,
                  "completing a purchase changed the others");
  return 0;
}
