/*
 * Keeps typed settings in memory and stores them as one JSON file. Lookups and changes pass
 * through EnsureLoaded, which reads the file on first use; changes touch just the map and set
 * `dirty`, and Save then writes the whole map. A file that can't be understood is renamed aside,
 * or, if that fails, protected from being overwritten by `saveBlocked`. Saving fills a temporary
 * file and renames it over the old one, so a failure before the rename leaves the old settings
 * whole. The one Store has no lock, so calls must not overlap between threads.
 */
#include "engine/core/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

using json = nlohmann::json;
using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;
namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.json";

struct Store {
  ValueMap values;
  fs::path folder;  // empty: the data folder
  bool loaded = false;
  // Stays set when a save fails, so the next Save tries again.
  bool dirty = false;
  bool saveBlocked = false;  // an unreadable file could not be moved aside
  PlayerPrefs::WriteFunction write;
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// ---- UTF-8 ----

bool IsUtf8(std::string_view text) {
  // Building the json value checks nothing; dump() with its default strict handler throws
  // type_error at an invalid sequence.
  try {
    (void)json(std::string(text)).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

std::string ReplaceInvalidUtf8(std::string_view text) {
  // Dumping puts U+FFFD in place of invalid bytes, and parsing the result removes the quotes and
  // escapes that dumping added.
  std::string quoted = json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
  return json::parse(quoted).get<std::string>();
}

// ---- the file's shape: {"key": {"t": "int|float|string", "v": ...}} ----

json FloatJson(float value) {
  // JSON has no number for these, and the library would write null, so they are stored as strings
  // that FloatFromJson recognises.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return static_cast<double>(value);  // exact; dumped with enough digits to read back exactly
}

json EntryJson(const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return {{"t", "int"}, {"v", *i}};
  if (const float* f = std::get_if<float>(&value)) return {{"t", "float"}, {"v", FloatJson(*f)}};
  return {{"t", "string"}, {"v", std::get<std::string>(value)}};
}

std::string Serialize(const ValueMap& values) {
  json doc = json::object();
  for (const auto& [key, value] : values) doc[key] = EntryJson(value);
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<Value> IntFromJson(const json& v) {
  // Tested first because is_number_integer() is also true for unsigned numbers. 2147483647 is
  // accepted and 2147483648 refused; 3.0 is a floating-point number and is refused too.
  if (v.is_number_unsigned()) {
    auto n = v.get<std::uint64_t>();
    if (n <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(n);
  } else if (v.is_number_integer()) {
    auto n = v.get<std::int64_t>();
    if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
  }
  return std::nullopt;
}

std::optional<Value> FloatFromJson(const json& v) {
  if (v.is_number()) {
    double d = v.get<double>();
    // Checked before the cast, since converting a double outside float's range is undefined: 1e39
    // is refused. A whole number such as 3 is accepted as a float.
    if (std::fabs(d) <= static_cast<double>(FLT_MAX)) return static_cast<float>(d);
  } else if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "nan") return std::nanf("");
    if (s == "inf") return HUGE_VALF;
    if (s == "-inf") return -HUGE_VALF;
  }
  return std::nullopt;
}

std::optional<Value> EntryFromJson(const json& entry) {
  if (!entry.is_object() || entry.size() != 2) return std::nullopt;
  auto t = entry.find("t");
  auto v = entry.find("v");
  if (t == entry.end() || v == entry.end() || !t->is_string()) return std::nullopt;
  const auto& type = t->get_ref<const std::string&>();
  if (type == "int") return IntFromJson(*v);
  if (type == "float") return FloatFromJson(*v);
  if (type == "string" && v->is_string()) return v->get<std::string>();
  return std::nullopt;
}

// Fills `values` from the file's text, or says what is wrong (never quoting stored values).
std::optional<std::string> Parse(const std::string& text, ValueMap& values) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    return "not JSON (error at byte " + std::to_string(e.byte) + ")";
  } catch (const json::exception&) {  // a number beyond a double's range (1e400)
    return std::string("not JSON (a number out of range)");
  }
  if (!doc.is_object()) return std::string("not a JSON object");
  for (const auto& [key, entry] : doc.items()) {
    std::optional<Value> value = EntryFromJson(entry);
    // One bad entry fails the whole file. `values` may be partly filled by then, so EnsureLoaded
    // passes a local map and keeps it only on success.
    if (!value) return "entry \"" + key + "\" is not a typed value";
    values.emplace(key, std::move(*value));
  }
  return std::nullopt;
}

// ---- disk ----

fs::path Folder() {
  const Store& store = TheStore();
  return store.folder.empty() ? Application::persistentDataPath() : store.folder;
}

enum class ReadResult { Read, Missing, Failed };

ReadResult ReadFile(const fs::path& path, std::string& text, std::string& problem) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // Comes before the test of `ec`, which can also be set for a file that does not exist.
  if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
  if (ec || status.type() != fs::file_type::regular) {
    problem = "not a readable file";
    return ReadResult::Failed;
  }
  std::ifstream in(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that exists but can't be opened leaves the stream failed without reaching its end, and
  // is reported here.
  if (!in && !in.eof()) {
    problem = "read failed";
    return ReadResult::Failed;
  }
  return ReadResult::Read;
}

std::optional<fs::path> MoveAside(const fs::path& path) {
  for (int n = 1; n < 10000; ++n) {
    fs::path aside = path;
    aside += ".corrupt-" + std::to_string(n);
    std::error_code ec;
    // rename would silently replace an existing file, so the first free number is used: with
    // .corrupt-1 and .corrupt-2 present, 3. symlink_status makes a dangling link count as taken.
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
    fs::rename(path, aside, ec);
    if (ec) return std::nullopt;
    return aside;
  }
  return std::nullopt;
}

void SetAsideBadFile(const fs::path& path, const std::string& problem) {
  std::optional<fs::path> aside = MoveAside(path);
  if (aside) {
    Debug::LogError("PlayerPrefs: " + path.string() + " is not a valid settings file (" +
                    problem + "); moved it to " + aside->string() +
                    " and started with empty settings");
    return;
  }
  TheStore().saveBlocked = true;
  Debug::LogError("PlayerPrefs: " + path.string() + " is not a valid settings file (" + problem +
                  ") and could not be moved aside; started with empty settings, which will not "
                  "be saved over it");
}

// A save's temporary file: prefs.json. and mkostemp's six letters or digits.
bool IsSaveTemporary(const std::string& name) {
  const std::string prefix = std::string(kFileName) + ".";
  // "prefs.json." has 11 characters, so a match has 17. "prefs.json.corrupt-1" has 20, which keeps
  // files set aside by MoveAside from being removed.
  return name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A save that was killed before its rename leaves its temporary file behind; the next start
// removes them.
void RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  int removed = 0;
  // A folder that can't be opened sets `ec` and ends the loop at once. Each file has its own error
  // codes, so one that can't be removed does not stop the rest.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!IsSaveTemporary(it->path().filename().string()) || !it->is_regular_file(kind)) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  if (removed > 0) {
    Debug::Log("PlayerPrefs: removed " + std::to_string(removed) + " temporary file(s) of an interrupted save");
  }
}

void EnsureLoaded() {
  Store& store = TheStore();
  if (store.loaded) return;
  // Set before reading, so a bad file is handled and logged once, not on each access.
  store.loaded = true;
  RemoveStaleTemporaries(Folder());
  fs::path path = Folder() / kFileName;
  std::string text;
  std::string problem;
  ReadResult read = ReadFile(path, text, problem);
  if (read == ReadResult::Missing) return;
  if (read == ReadResult::Read) {
    ValueMap values;
    std::optional<std::string> shapeProblem = Parse(text, values);
    if (!shapeProblem) {
      store.values = std::move(values);
      return;
    }
    problem = *shapeProblem;
  }
  SetAsideBadFile(path, problem);
}

bool WriteAll(int fd, std::string_view data) {
  const PlayerPrefs::WriteFunction& write = TheStore().write;
  while (!data.empty()) {
    // A write may take only part of the data: if 60 of 100 bytes go out, the loop continues with
    // the other 40.
    ssize_t n = write ? write(fd, data.data(), data.size()) : ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no error of its own, and the caller reports errno after a false
      // result.
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SaveFailed(const fs::path& path, const std::string& step, int error) {
  Debug::LogError("PlayerPrefs: could not save " + path.string() + " (" + step + ": " +
                  ErrnoText(error) + "); the previous file is kept");
  return false;
}

// The rename is an entry in the folder, so it is sure to survive a power loss only once the folder
// itself is synced. errno is kept across close for the caller's message.
bool SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

bool WriteAtomically(const fs::path& folder, const std::string& text) {
  fs::path path = folder / kFileName;
  // The temporary file lies in the same folder because rename can't cross file systems. mkostemp
  // writes the final name into `temp`, which the rename and unlink then use.
  std::string temp = (folder / (std::string(kFileName) + ".XXXXXX")).string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return SaveFailed(path, "creating a temporary file", errno);

  // Names the first step that failed and stays empty while all is well. The data is synced before
  // the rename, or a crash could leave the new name on incomplete contents.
  std::string step;
  if (::fchmod(fd, 0600) != 0) step = "setting its mode";
  else if (!WriteAll(fd, text)) step = "writing";
  else if (::fsync(fd) != 0) step = "syncing";
  int error = errno;
  // The descriptor is closed on both paths, but a close error counts only when no earlier step
  // failed, so the first cause is reported.
  if (::close(fd) != 0 && step.empty()) {
    step = "closing";
    error = errno;
  }
  if (step.empty() && ::rename(temp.c_str(), path.c_str()) != 0) {
    step = "renaming";
    error = errno;
  }
  if (!step.empty()) {
    ::unlink(temp.c_str());
    return SaveFailed(path, step, error);
  }
  // The new file is already in place here. Returning false still leaves `dirty` set, so the next
  // Save writes and syncs again.
  if (!SyncFolder(folder)) {
    Debug::LogError("PlayerPrefs: saved " + path.string() + " but could not sync its folder (" +
                    ErrnoText(errno) + ")");
    return false;
  }
  return true;
}

// The pointer leads into the map and holds only until that entry is erased or the map replaced, so
// callers copy the value at once.
const Value* Find(std::string_view key) {
  EnsureLoaded();
  const ValueMap& values = TheStore().values;
  auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

// Whether the file would read the same: floats bit for bit (so -0 is not 0), every NaN alike.
bool SameValue(const Value& a, const Value& b) {
  const float* x = std::get_if<float>(&a);
  const float* y = std::get_if<float>(&b);
  if (x && y)
    return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(*y) || (std::isnan(*x) && std::isnan(*y));
  // Values of different types are never equal here: replacing int 1 with float 1 counts as a
  // change.
  return a == b;
}

void Put(std::string_view key, Value value) {
  // Keys are refused, not repaired like values: replacing invalid bytes could turn two different
  // keys into the same one.
  if (!IsUtf8(key)) {
    Debug::LogError("PlayerPrefs: refused a key that is not valid UTF-8");
    return;
  }
  EnsureLoaded();
  Store& store = TheStore();
  auto it = store.values.find(key);
  if (it != store.values.end() && SameValue(it->second, value)) return;  // no change to save
  store.values.insert_or_assign(std::string(key), std::move(value));
  store.dirty = true;
}

}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const Value* value = Find(key);
  // An entry of another type reads as absent, without conversion: after SetFloat("a", 2),
  // GetInt("a", 5) returns 5 although HasKey("a") is true.
  const int* i = value ? std::get_if<int>(value) : nullptr;
  return i ? *i : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const Value* value = Find(key);
  const float* f = value ? std::get_if<float>(value) : nullptr;
  return f ? *f : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Value* value = Find(key);
  const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
  return s ? *s : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(key, value); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (IsUtf8(value)) {
    Put(key, std::string(value));
    return;
  }
  // The key is repaired for the message alone; Put still gets the original and refuses it if
  // invalid.
  Debug::LogError("PlayerPrefs: value for key \"" + ReplaceInvalidUtf8(key) +
                  "\" is not valid UTF-8; invalid bytes were replaced");
  Put(key, ReplaceInvalidUtf8(value));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  EnsureLoaded();
  Store& store = TheStore();
  auto it = store.values.find(key);
  if (it == store.values.end()) return;
  store.values.erase(it);
  store.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  // Without loading first, the map would look empty and the stored entries would come back on the
  // next access.
  EnsureLoaded();
  Store& store = TheStore();
  if (store.values.empty()) return;
  store.values.clear();
  store.dirty = true;
}

bool PlayerPrefs::Save() {
  Store& store = TheStore();
  // Nothing loaded means nothing was changed either, so there is nothing to write and the result
  // is success.
  if (!store.loaded || !store.dirty) return true;
  if (store.saveBlocked) {
    Debug::LogError("PlayerPrefs: not saving over " + filePath().string() +
                    ", which could not be read or moved aside");
    return false;
  }
  if (!WriteAtomically(Folder(), Serialize(store.values))) return false;
  store.dirty = false;
  return true;
}

fs::path PlayerPrefs::filePath() { return Folder() / kFileName; }

void PlayerPrefs::ResetForTests(fs::path folder) {
  // Drops unsaved changes and the test write function too, so SetWriteFunctionForTests has to be
  // called after this. The next access loads from the new folder.
  TheStore() = Store{};
  TheStore().folder = std::move(folder);
}

void PlayerPrefs::SetWriteFunctionForTests(WriteFunction write) { TheStore().write = std::move(write); }

}  // namespace engine
