/*
 * Reads and replaces small text files as a whole and sets unusable ones aside. Write prepares the
 * complete text under a temporary name and renames it last, so a failure before the rename leaves
 * the old file untouched. Read and MoveAside work together in callers that parse the text and
 * reject it.
 */
#include "services/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace services {

namespace {

bool Fail(std::string& error, const char* step) {
  error = std::string(step) + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, const std::string& text, std::string& error) {
  std::string temp = file.string() + ".XXXXXX";
  // mkostemp replaces the trailing XXXXXX in place, so temp holds the real name for the rename and
  // unlink below.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, "create");
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // An interrupted write is repeated, and a short one continues from the bytes already done.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool written = done == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
    Fail(error, written ? "rename" : "write");
    ::unlink(temp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable. A folder that cannot be opened does not
  // fail the call, since the new file is already in place.
  const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void AtomicFile::MoveAside(const std::filesystem::path& file, const std::string& owner, const std::string& problem) {
  const std::filesystem::path aside = file.string() + ".corrupt";
  std::error_code ec;
  // The rename replaces an earlier .corrupt file, so only the latest one is kept.
  std::filesystem::rename(file, aside, ec);
  engine::Debug::LogError(owner + ": " + file.string() + " " + problem + "; moved to " + aside.string());
}

}  // namespace services
