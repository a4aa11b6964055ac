/*
 * Exercises a typed key-value store kept in prefs.json, and the folder the application picks for
 * it, against real files in throwaway directories. The store is process-wide state, so the
 * fixtures point it at a fresh folder and detach it afterwards. A typical test sets values, saves,
 * resets the store so that memory is dropped, and then checks what the next read finds on disk.
 * Failures are produced by replacing the write function, planting damaged files or killing a
 * forked child, and judged by the folder contents and the captured log.
 */
#include "engine/core/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A path that can't be opened gives an empty string instead of an error, so comparing against
// non-empty text also proves that the file exists.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces existing content. The unnamed stream is destroyed at the end of the statement, which
// flushes and closes the file before the caller goes on.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Keeps the permission bits and drops the file type. A failed stat is recorded as a test failure
// and yields 0 from the zeroed struct, because ASSERT can't be used in a function that returns a
// value.
unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// Owns a uniquely named directory and deletes it with its contents on destruction.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a modifiable
    // string.
    std::string pattern = (fs::path(testing::TempDir()) / "prefs-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Gives each test its own empty folder. temp_ is built before SetUp and destroyed after TearDown,
// so the store has let go of the folder by the time it is deleted.
class PlayerPrefsTest : public testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::ResetForTests(temp_.path()); }
  void TearDown() override { PlayerPrefs::ResetForTests(); }

  // Forgets everything in memory; the next access reads the file again.
  void Reload() { PlayerPrefs::ResetForTests(temp_.path()); }
  fs::path File() const { return temp_.path() / "prefs.json"; }
  // Sorted because directory iteration has no defined order; expected lists have to be written in
  // sorted order too.
  std::vector<fs::path> FolderEntries() const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(temp_.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder temp_;
};

TEST_F(PlayerPrefsTest, ValuesRoundTripThroughSaveAndReload) {
  const std::vector<int> ints = {0, 1, -1, 123456789, INT_MIN, INT_MAX};
  // Hard cases for a text format: fractions with no exact binary form, negative zero, the largest
  // and smallest magnitudes, and infinities, which JSON numbers can't express.
  const std::vector<float> floats = {0.1f,
                                     -0.1f,
                                     -2.75f,
                                     1.f / 3.f,
                                     -0.f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  const std::vector<std::string> strings = {"", "plain", "say \"hi\" \\ back\\slash",
                                            "Zoë ✓ 日本語 🚀", "line\nbreak\ttab\x01"};
  for (size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < strings.size(); ++i) PlayerPrefs::SetString("str" + std::to_string(i), strings[i]);
  // Kept out of the list because the bits of a NaN are not promised to survive; below it only has
  // to come back as some NaN.
  PlayerPrefs::SetFloat("nan", std::nanf(""));
  PlayerPrefs::SetString("ключ \"quoted\" key", "v");
  ASSERT_TRUE(PlayerPrefs::Save());

  Reload();
  // The defaults 42 and "?" are not among the stored values, so a lost key can't pass for a
  // correct read.
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 42), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) {
    float read = PlayerPrefs::GetFloat("float" + std::to_string(i), 42.f);
    // Compares bits, since == would accept 0 where -0 was stored.
    EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i])) << floats[i] << " read as " << read;
  }
  for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(PlayerPrefs::GetString("str" + std::to_string(i), "?"), strings[i]);
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetString("ключ \"quoted\" key"), "v");
}

TEST_F(PlayerPrefsTest, FileHoldsTypedEntries) {
  PlayerPrefs::SetInt("coins", 12);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("name", "Ada");
  ASSERT_TRUE(PlayerPrefs::Save());

  // Parsing both sides makes the comparison independent of key order and whitespace, while still
  // pinning the "t" and "v" layout.
  nlohmann::json doc = nlohmann::json::parse(ReadText(File()));
  EXPECT_EQ(doc, nlohmann::json::parse(R"({"coins": {"t": "int", "v": 12},
                                           "volume": {"t": "float", "v": 0.5},
                                           "name": {"t": "string", "v": "Ada"}})"));
}

TEST_F(PlayerPrefsTest, AbsentKeysAndOtherTypesGiveTheDefault) {
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");

  PlayerPrefs::SetFloat("f", 3.f);
  EXPECT_TRUE(PlayerPrefs::HasKey("f"));
  // No conversion between types: the stored 3.f is not read as the int 3, the caller's 7 comes
  // back.
  EXPECT_EQ(PlayerPrefs::GetInt("f", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("f", "dflt"), "dflt");
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 3.f);

  // A key holds one value: setting another type replaces it.
  PlayerPrefs::SetString("f", "now text");
  EXPECT_EQ(PlayerPrefs::GetFloat("f", -1.f), -1.f);
  EXPECT_EQ(PlayerPrefs::GetString("f"), "now text");
}

TEST_F(PlayerPrefsTest, WritesAreVisibleAtOnceAndReachDiskOnSave) {
  PlayerPrefs::SetInt("saved", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("unsaved", 2);
  PlayerPrefs::SetInt("saved", 3);

  Reload();
  // The 3 set after the save lived in memory only, so the file still gives 1.
  EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, SettingTheStoredValueAgainIsNoChange) {
  auto storeAll = [] {
    PlayerPrefs::SetInt("coins", 12);
    PlayerPrefs::SetFloat("volume", 0.5f);
    // NaN differs from itself under ==, so a plain comparison would see a change here on each call
    // and cause a needless write.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("name", "Ada");
  };
  storeAll();
  ASSERT_TRUE(PlayerPrefs::Save());
  // Reloading first means the values set below are compared with ones parsed from the file, not
  // with those still in memory.
  Reload();
  int writes = 0;
  // Counts calls and passes them on to the real write. The lambda refers to a local, so it has to
  // be uninstalled before the test returns.
  PlayerPrefs::SetWriteFunctionForTests([&writes](int fd, const void* data, size_t size) -> ssize_t {
    ++writes;
    return ::write(fd, data, size);
  });
  storeAll();
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(writes, 0) << "nothing changed, nothing written";

  struct Change {
    const char* what;
    std::function<void()> set;
  };
  // Order matters: the second entry relies on the first having left the int 13 under "coins", so
  // that only the type differs.
  const Change changes[] = {
      {"another value", [] { PlayerPrefs::SetInt("coins", 13); }},
      {"the same number as another type", [] { PlayerPrefs::SetFloat("coins", 13.f); }},
      {"zero of the other sign", [] {
         // Positive zero is saved first, leaving the sign as the one pending change; == alone
         // would miss it.
         PlayerPrefs::SetFloat("zero", 0.f);
         ASSERT_TRUE(PlayerPrefs::Save());
         PlayerPrefs::SetFloat("zero", -0.f);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.set();
    // Reset after the change is applied, because the last entry does a save of its own that must
    // not be counted.
    writes = 0;
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_GT(writes, 0);
  }
  PlayerPrefs::SetWriteFunctionForTests({});
  Reload();
  // The default is positive, so a missing key fails the check as well.
  EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("zero", 1.f)));
}

TEST_F(PlayerPrefsTest, DeletionsPersist) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetString("c", "x");
  ASSERT_TRUE(PlayerPrefs::Save());

  Reload();
  PlayerPrefs::DeleteKey("a");
  // Deleting an unknown key has to be harmless.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, FileIsPrivateWhateverTheUmaskAndPreviousMode) {
  // Starts from a file others can read and a umask that masks nothing, so 0600 can come neither
  // from the old mode nor from the umask.
  WriteText(File(), "{}");
  fs::permissions(File(), fs::perms(0644));
  mode_t previous = ::umask(0);
  PlayerPrefs::SetInt("k", 1);
  // The result is kept and asserted later: a failing ASSERT returns at once and would leave the
  // whole process with umask 0.
  bool saved = PlayerPrefs::Save();
  ::umask(previous);
  ASSERT_TRUE(saved);
  EXPECT_EQ(ModeOf(File()), 0600u);
}

TEST_F(PlayerPrefsTest, SaveFailingHalfWayKeepsThePreviousFile) {
  PlayerPrefs::SetInt("level", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string before = ReadText(File());

  PlayerPrefs::SetInt("level", 2);
  PlayerPrefs::SetString("long", std::string(10000, 'x'));
  int writes = 0;
  // The first call is a short write, for example 5,000 of 10,000 bytes, which is a legal result
  // the saver must continue from. The next call then fails as on a full disk, with part of the
  // data already written.
  PlayerPrefs::SetWriteFunctionForTests([&](int fd, const void* data, size_t size) -> ssize_t {
    if (writes++ == 0) return ::write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
  });
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(log.Contains("could not save", LogLevel::Error));
  EXPECT_EQ(ReadText(File()), before);
  EXPECT_EQ(FolderEntries(), std::vector<fs::path>{"prefs.json"}) << "temporary file left behind";
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 2) << "memory keeps the change";

  // Once the disk has room again, the next save writes the change.
  PlayerPrefs::SetWriteFunctionForTests({});
  // Works only if the failed save left the change marked as pending; nothing is set again in
  // between.
  EXPECT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

TEST_F(PlayerPrefsTest, SaveIntoAFolderThatCannotExistFails) {
  WriteText(temp_.path() / "plain-file", "x");
  // A regular file stands where a parent directory is needed, so creating the folder fails
  // whatever the user's permissions.
  PlayerPrefs::ResetForTests(temp_.path() / "plain-file" / "sub");
  PlayerPrefs::SetInt("k", 1);
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(log.Contains("could not save", LogLevel::Error));
  EXPECT_EQ(ReadText(temp_.path() / "plain-file"), "x");
}

TEST_F(PlayerPrefsTest, UnreadableFilesAreMovedAsideAndTheGameStartsClean) {
  // Covers broken syntax, wrong top-level or entry shapes, unknown types, extra fields and values
  // out of range: 3000000000 exceeds INT_MAX (2147483647), 1e300 exceeds a float (about 3.4e38)
  // and 1e400 even a double. Entries named "ok" are valid, and show that one bad entry rejects the
  // whole file.
  const std::vector<std::string> badFiles = {
      "",
      "{\"k\": {\"t\": \"int\", ",
      "not json at all",
      "[1, 2, 3]",
      "{\"k\": 5}",
      "{\"k\": {\"t\": \"int\"}}",
      "{\"k\": {\"t\": \"int\", \"v\": \"5\"}}",
      "{\"k\": {\"t\": \"int\", \"v\": 1.5}}",
      "{\"k\": {\"t\": \"int\", \"v\": 3000000000}}",
      "{\"k\": {\"t\": \"float\", \"v\": 1e300}}",
      "{\"k\": {\"t\": \"float\", \"v\": 1e400}}",
      "{\"ok\": {\"t\": \"int\", \"v\": 1}, \"k\": {\"t\": \"int\", \"v\": -1e400}}",
      "{\"k\": {\"t\": \"float\", \"v\": \"seven\"}}",
      "{\"k\": {\"t\": \"bool\", \"v\": true}}",
      "{\"k\": {\"t\": \"string\", \"v\": 5}}",
      "{\"k\": {\"t\": \"string\", \"v\": \"a\", \"extra\": 1}}",
      "{\"ok\": {\"t\": \"int\", \"v\": 1}, \"k\": null}",
  };
  for (const std::string& bad : badFiles) {
    SCOPED_TRACE(bad);
    // An empty folder for each case, so the moved file gets number 1 every time.
    fs::remove_all(temp_.path());
    fs::create_directory(temp_.path());
    WriteText(File(), bad);
    Reload();
    // Capturing after Reload is early enough, because the file is read at the first access, the
    // HasKey call below.
    LogCapture log;

    EXPECT_FALSE(PlayerPrefs::HasKey("ok"));
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_TRUE(log.Contains("prefs.json.corrupt-1", LogLevel::Error));
    EXPECT_FALSE(fs::exists(File()));
    // The damaged file has to be kept byte for byte, not just renamed in part or rewritten.
    EXPECT_EQ(ReadText(temp_.path() / "prefs.json.corrupt-1"), bad);
  }
}

// A save killed before its rename leaves prefs.json.XXXXXX behind; the next start removes those,
// and only those.
TEST_F(PlayerPrefsTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
  PlayerPrefs::SetInt("k", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  // A temporary name is "prefs.json." followed by exactly six letters or digits.
  for (const char* stale : {"prefs.json.Ab12Cd", "prefs.json.000000", "prefs.json.zzzzzz"}) {
    WriteText(temp_.path() / stale, "{\"k\": {\"t\": \"int\", ");
  }
  // Near misses that must stay: another base name, five characters, seven characters, a
  // moved-aside file, and six characters that include punctuation. Listed in sorted order to match
  // FolderEntries.
  const std::vector<fs::path> kept = {"notes.XXXXXX", "prefs.json", "prefs.json.Ab12C", "prefs.json.Ab12Cd7",
                                      "prefs.json.corrupt-1", "prefs.json.old-_1"};
  for (const fs::path& name : kept) {
    if (name != "prefs.json") WriteText(temp_.path() / name, "kept");
  }
  Reload();
  LogCapture log;
  // This first read triggers both the load and the removal.
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
  EXPECT_EQ(FolderEntries(), kept);
  EXPECT_TRUE(log.Contains("removed 3 temporary file(s)"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, MovedAsideFilesAreNeverOverwritten) {
  WriteText(File(), "first bad");
  // Number 1 is taken, so the bad file has to move to number 2 and leave the older one alone.
  WriteText(temp_.path() / "prefs.json.corrupt-1", "older");
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_TRUE(log.Contains("prefs.json.corrupt-2", LogLevel::Error));
  EXPECT_EQ(ReadText(temp_.path() / "prefs.json.corrupt-1"), "older");
  EXPECT_EQ(ReadText(temp_.path() / "prefs.json.corrupt-2"), "first bad");

  // The store stays usable after moving a file aside: a save creates a new prefs.json, and later
  // loads leave the moved file untouched.
  PlayerPrefs::SetInt("k", 4);
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
  EXPECT_EQ(ReadText(temp_.path() / "prefs.json.corrupt-2"), "first bad");
}

TEST_F(PlayerPrefsTest, StoredValuesNeverReachTheLog) {
  // Three ways to fail near the value: a bad entry beside it, a syntax error just after it, and
  // one inside it. JSON parser messages tend to quote the text last read, so passing them on to
  // the log would reveal it.
  const std::vector<std::string> files = {
      R"({"ticket": {"t": "string", "v": "SECRET-7781"}, "bad": 1})",
      R"({"ticket": {"t": "string", "v": "SECRET-7781"} oops)",
      R"({"ticket": {"t": "string", "v": SECRET-7781}})",
  };
  for (const std::string& text : files) {
    SCOPED_TRACE(text);
    fs::remove_all(temp_.path());
    fs::create_directory(temp_.path());
    WriteText(File(), text);
    Reload();
    LogCapture log;
    PlayerPrefs::HasKey("ticket");
    // Requiring one error keeps the next check meaningful; an empty log would pass it without
    // proving anything.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(log.Contains("SECRET")) << log.entries().front().message;
  }

  LogCapture log;
  // The invalid last byte forces a complaint about the value, which must not quote it.
  PlayerPrefs::SetString("ticket", "SECRET-\xff");
  EXPECT_FALSE(log.Contains("SECRET"));
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8IsRepairedOrRefused) {
  LogCapture log;
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xff
  // escape.
  PlayerPrefs::SetString("name", "a\xff" "b");
  EXPECT_TRUE(log.Contains("not valid UTF-8", LogLevel::Error));
  // The bad byte becomes U+FFFD, written in UTF-8 as EF BF BD; the text around it is kept.
  EXPECT_EQ(PlayerPrefs::GetString("name"), "a\xEF\xBF\xBD" "b");

  log.Clear();
  // 0xC3 opens a two-byte sequence that never ends. Unlike a value, a key is refused instead of
  // repaired, so nothing is stored under it.
  PlayerPrefs::SetInt("bad\xc3", 1);
  EXPECT_TRUE(log.Contains("not valid UTF-8", LogLevel::Error));
  EXPECT_FALSE(PlayerPrefs::HasKey("bad\xc3"));

  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetString("name"), "a\xEF\xBF\xBD" "b");
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // A null value unsets the variable. The old value is copied, since setenv may invalidate the
  // pointer from getenv; the name is kept as a pointer and has to outlive the object.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // Tells "was unset" from "was empty": an empty optional removes the variable, an empty string
  // puts it back as empty.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// ---- under SIGKILL: a child process saves in a loop and is killed at random instants. After every
// kill the file reads as one whole save (the last one or the one before), never as a broken file,
// and the next start removes the temporary file a kill may have left.

constexpr int kKills = 200;

// What save n writes beside the count: enough bytes that one write is not one disk block.
std::string Payload(int n) { return std::string(6000 + n % 1000, static_cast<char>('a' + n % 26)) + std::to_string(n); }

// The child: goes on counting from the file, tells the parent once it has saved, saves for ever.
[[noreturn]] void SaveForever(const fs::path& folder, int saved) {
  // fork copies the parent's memory, so the store is reset to make the child start from the file.
  PlayerPrefs::ResetForTests(folder);
  // Without a file the count reads as 0 and the first save is number 1.
  for (int n = PlayerPrefs::GetInt("count") + 1;; ++n) {
    // Count and payload go into the same save, which lets the parent detect a mix of two saves.
    PlayerPrefs::SetInt("count", n);
    PlayerPrefs::SetString("payload", Payload(n));
    // _exit skips exit handlers and the flushing of output buffers copied from the parent. Codes 3
    // and 4 show up in the status the parent prints.
    if (!PlayerPrefs::Save()) ::_exit(3);
    // Reports once, after the first successful save; -1 then turns this branch off.
    if (saved >= 0) {
      const char done = 1;
      if (::write(saved, &done, 1) != 1) ::_exit(4);
      ::close(saved);
      saved = -1;
    }
  }
}

// The trailing dot leaves prefs.json itself out, but moved-aside files would be counted as well.
int TemporaryFiles(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.json.")) ++count;
  }
  return count;
}


TEST(PlayerPrefsKillTest, EveryKillLeavesAWholeSaveAndTheNextStartCleansUp) {
  TempFolder folder;
  std::mt19937 random(std::random_device{}());
  // Up to 3 ms, so that kills fall at different stages of a save.
  std::uniform_int_distribution<int> delayUs(0, 3000);
  int count = 0;
  int leftTemporaries = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(saved[0]);
      // Does not return, so the child can't run on into the parent's half of the loop.
      SaveForever(folder.path(), saved[1]);
    }
    ::close(saved[1]);
    // The child has saved at least once when this returns; the kill lands at a random instant after.
    char done = 0;
    // Blocks until the child reports. If the child dies first, read returns 0, but only because
    // the parent has closed its own copy of the write end; otherwise it would wait for ever.
    const bool childSaved = ::read(saved[0], &done, 1) == 1;
    ::close(saved[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child's end guarantees that nothing is still writing when the folder is
    // inspected.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(childSaved) << "kill " << kill << ": the child ended with status " << status;
    // Counted before the store is read again, as that read removes the leftovers.
    leftTemporaries += TemporaryFiles(folder.path()) > 0 ? 1 : 0;

    PlayerPrefs::ResetForTests(folder.path());
    LogCapture log;
    const int now = PlayerPrefs::GetInt("count", -1);
    // The child had at least one save confirmed before the kill. With count at 57 it first saved
    // 58, so anything below 58 means a confirmed save was lost.
    ASSERT_GT(now, count) << "kill " << kill << ": the file lost a save";
    // The payload is derived from the number: save 27 must hold 6,027 letters b followed by "27".
    // Parts of two different saves would not match.
    ASSERT_EQ(PlayerPrefs::GetString("payload"), Payload(now)) << "kill " << kill << ": save " << now << " is broken";
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << "kill " << kill << ": the file was taken for a corrupt one";
    ASSERT_EQ(TemporaryFiles(folder.path()), 0) << "kill " << kill << ": a temporary file survived the start";
    count = now;
  }
  PlayerPrefs::ResetForTests();
  std::cout << kKills << " kills, " << count << " saves; " << leftTemporaries
            << " kills left a temporary file, each removed at the next start\n";
}

class ApplicationDataPathTest : public testing::Test {
 protected:
  // Both settings are process-wide; clearing the path and resetting the store keeps the deleted
  // folder from reaching later tests.
  void TearDown() override {
    Application::SetPersistentDataPath({});
    PlayerPrefs::ResetForTests();
  }
  TempFolder temp_;
};

TEST_F(ApplicationDataPathTest, ChosenFolderIsCreatedPrivateAndHoldsThePrefs) {
  const fs::path chosen = temp_.path() / "nested" / "data";
  Application::SetPersistentDataPath(chosen);
  // Asking for the path is what creates the folder, so this line has to come before the checks on
  // disk.
  EXPECT_EQ(Application::persistentDataPath(), chosen);
  EXPECT_TRUE(fs::is_directory(chosen));
  EXPECT_EQ(ModeOf(chosen), 0700u);
  // Parents created along the way have to be private too, not just the last folder.
  EXPECT_EQ(ModeOf(temp_.path() / "nested"), 0700u);

  // Called without a folder, so the store takes its location from the application's data path.
  PlayerPrefs::ResetForTests();
  PlayerPrefs::SetInt("k", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(fs::exists(chosen / "prefs.json"));
}

TEST_F(ApplicationDataPathTest, DefaultFolderFollowsXdgThenHome) {
  // The strings are held in locals because the cases keep pointers into them.
  const std::string xdg = (temp_.path() / "xdg").string();
  const std::string home = (temp_.path() / "home").string();
  struct Case {
    const char* xdgValue;
    fs::path expected;
  };
  // Only an absolute XDG_DATA_HOME counts; unset, empty and relative values fall back to
  // .local/share under HOME.
  const Case cases[] = {
      {xdg.c_str(), temp_.path() / "xdg" / "vantorra"},
      {nullptr, temp_.path() / "home" / ".local" / "share" / "vantorra"},
      {"", temp_.path() / "home" / ".local" / "share" / "vantorra"},
      {"relative/xdg", temp_.path() / "home" / ".local" / "share" / "vantorra"},
  };
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdgValue ? c.xdgValue : "(unset)");
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
    // Clearing the chosen path makes the next call work out the folder from the environment set
    // for this case.
    Application::SetPersistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

TEST_F(ApplicationDataPathTest, FolderThatCannotBeCreatedIsReported) {
  WriteText(temp_.path() / "plain-file", "x");
  Application::SetPersistentDataPath(temp_.path() / "plain-file" / "data");
  LogCapture log;
  // The path is still returned when it can't be created; the error in the log is the only sign of
  // the failure.
  EXPECT_EQ(Application::persistentDataPath(), temp_.path() / "plain-file" / "data");
  EXPECT_TRUE(log.Contains("cannot create data folder", LogLevel::Error));
}

}  // namespace
}  // namespace engine
