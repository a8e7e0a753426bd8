/*
 * Reads files whole, and writes them whole through a temporary file renamed over the target, so a
 * reader finds either the old content or the complete new one. WriteWholeFile holds a
 * SignalsDeferred for its whole run, so a SIGINT, SIGTERM, SIGHUP or SIGQUIT arriving mid-write is
 * only noted, then raised again once the rename or the cleanup is done. WhyNotWritable checks the
 * same folder that WriteWholeFile creates its temporary file in.
 */
#include "formats/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "formats/format_error.h"

namespace tesselo::formats {
namespace {

// A bare file name has an empty parent, so "." stands for the current folder: "out.csv" gives ".",
// "runs/out.csv" gives "runs".
std::string Folder(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Reads errno at once, so it must be called right after the failing call, before anything else can
// change errno.
std::string Reason(const std::string& path, const char* what) {
  return path + ": " + what + ": " + std::strerror(errno);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A handler may only store to a volatile sig_atomic_t; it holds the last ending signal seen, and 0
// for none.
volatile std::sig_atomic_t deferredSignal = 0;

extern "C" void DeferSignal(int signal) { deferredSignal = signal; }

// While it lives, a signal that would end the process (on any of its threads) is only
// noted; afterwards the earlier handling is put back and the noted signal raised again.
class SignalsDeferred {
 public:
  // The note is cleared before the handlers go in, and each earlier action is saved in previous_,
  // in kEndingSignals' order, for the destructor to restore.
  SignalsDeferred() {
    struct sigaction defer {};
    defer.sa_handler = DeferSignal;
    sigemptyset(&defer.sa_mask);
    deferredSignal = 0;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &defer, &previous_[i]);
  }
  ~SignalsDeferred() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
    // Raised only after the earlier actions are back, so the signal now gets its usual handling,
    // by default ending the process.
    if (deferredSignal != 0) ::raise(deferredSignal);
  }
  SignalsDeferred(const SignalsDeferred&) = delete;
  SignalsDeferred& operator=(const SignalsDeferred&) = delete;

 private:
  struct sigaction previous_[std::size(kEndingSignals)];
};

// write may take only part of the text or be interrupted; the loop retries on EINTR and fails on
// any other error or on a zero-byte write.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The permissions a new file gets from the process's file creation mask.
mode_t NewFileMode() {
  // umask can only be read by setting it, so it is set to 0 and put straight back; with a mask of
  // 022 the result is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  if (!file || file.bad())
    throw FormatError{std::string("cannot be read: ") + std::strerror(errno)};
  return text.str();
}

std::ifstream OpenForReading(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw FormatError{std::string("cannot be opened: ") + std::strerror(errno), path};
  return file;
}

std::optional<std::string> WhyNotWritable(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    return path + ": is a folder, not a file";
  const std::string folder = Folder(path);
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return Reason(path, ("cannot write in " + folder).c_str());
  return std::nullopt;
}

std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view text) {
  const SignalsDeferred deferred;
  const std::string name = std::filesystem::path(path).filename().string();
  // The hidden temporary name sits in the target's own folder, so the rename stays within one file
  // system.
  std::string temporary = Folder(path) + "/." + name + ".XXXXXX";
  std::vector<char> pattern(temporary.begin(), temporary.end());
  pattern.push_back('\0');
  // mkstemp needs a writable NUL-terminated buffer whose trailing XXXXXX it replaces, and it
  // creates the file with mode 0600; the actual name is copied back for the rename and the unlink.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Reason(path, "cannot create a temporary file beside it");
  temporary = pattern.data();
  std::optional<std::string> failure;
  // fchmod gives the file the permissions a plain new file would get; fsync puts the content on
  // disk before the rename makes it visible.
  if (::fchmod(fd, NewFileMode()) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0)
    failure = Reason(path, "cannot write");
  if (::close(fd) != 0 && !failure) failure = Reason(path, "cannot write");
  if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0)
    failure = Reason(path, "cannot replace");
  // On any failure the target is left untouched and the temporary file is removed.
  if (failure) ::unlink(temporary.c_str());
  return failure;
}

}  // namespace tesselo::formats
