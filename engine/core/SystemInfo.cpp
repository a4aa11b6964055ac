/*
 * Hands out the installation's identifier from the first source that has one: the cached copy, the
 * file in the data folder, or fresh random digits that are then written back. The cache remembers
 * which folder its value came from, so a changed data folder leads to a new read.
 */
#include "engine/core/SystemInfo.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

constexpr std::size_t kIdLength = 32;

std::string cachedId;
std::filesystem::path cachedFolder;

// Exact match only: 31 digits, an upper-case A or a trailing carriage return all fail.
bool IsValidId(const std::string& text) {
  return text.size() == kIdLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string NewId() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  for (std::size_t i = 0; i < kIdLength; ++i) id += "0123456789abcdef"[digit(device)];
  return id;
}

std::string ReadStored(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {};
  std::ifstream in(file);
  std::string text;
  // Reads just the first line, which drops the newline Store appends; an empty file yields empty
  // text and fails the check below.
  std::getline(in, text);
  if (IsValidId(text)) return text;
  std::filesystem::path aside = file;
  aside += ".corrupt";
  std::filesystem::rename(file, aside, error);
  Debug::LogError("SystemInfo: the stored device identifier in " + file.string() +
                  " is not valid; it was moved aside and a new one is made");
  return {};
}

// Written to a temporary file and renamed, so a crash never leaves half an identifier.
bool Store(const std::filesystem::path& file, const std::string& id) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << id << '\n';
    // Also catches a failed open or write, since the stream's error state sticks. Leaving the
    // block closes the file before it is renamed.
    if (!out.flush()) return false;
  }
  ::chmod(temporary.c_str(), 0600);
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  return !error;
}

}  // namespace

const std::string& SystemInfo::deviceUniqueIdentifier() {
  const std::filesystem::path& folder = Application::persistentDataPath();
  if (!cachedId.empty() && folder == cachedFolder) return cachedId;
  const std::filesystem::path file = folder / "device-id";
  std::string id = ReadStored(file);
  if (id.empty()) {
    id = NewId();
    if (!Store(file, id))
      Debug::LogError("SystemInfo: could not store the device identifier in " + folder.string() +
                      "; it holds for this run only");
  }
  // Cached even when Store failed, so later calls in this run return the same value.
  cachedId = std::move(id);
  cachedFolder = folder;
  return cachedId;
}

void SystemInfo::ResetForTests() {
  cachedId.clear();
  cachedFolder.clear();
}

}  // namespace engine
