// Writing an output file so that a failure never leaves a half-written file in its place.
#include "output/FileReplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace sn {

std::string DescribeWriteError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "保存先のフォルダが見つかりません｡";
    case EACCES:
    case EPERM:
    case EROFS:
      return "保存先に書き込む権限がありません｡";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "ディスクの空き容量が不足しています｡";
    case EISDIR:
      return "同じ名前のフォルダがあります｡";
    case ENAMETOOLONG:
      return "ファイル名が長すぎます｡";
    case ELOOP:
      return "保存先のシンボリックリンクが循環しています｡";
    default:
      return std::string("書き込み中にエラーが発生しました｡(") + std::strerror(error) + ")";
  }
}

namespace {

// Writes all bytes to fd, retrying short writes; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

constexpr std::size_t kBufferBytes = 1 << 16;

// Collects the pieces of a content and writes them to fd a buffer at a time; the first error
// (its errno) is kept and ends the writing.
class BufferedWriter {
 public:
  explicit BufferedWriter(int fd) : fd_(fd) { buffer_.reserve(kBufferBytes); }
  void Put(std::string_view bytes) {
    if (error_ != 0) return;
    if (buffer_.size() + bytes.size() > kBufferBytes) {
      Flush();
      if (bytes.size() >= kBufferBytes) {
        if (error_ == 0 && !WriteAll(fd_, bytes)) error_ = errno;
        return;
      }
    }
    buffer_.append(bytes);
  }
  // Writes what is buffered; false with the error kept when a write failed.
  bool Flush() {
    if (error_ == 0 && !WriteAll(fd_, buffer_)) error_ = errno;
    buffer_.clear();
    return error_ == 0;
  }
  int Error() const { return error_; }

 private:
  int fd_;
  std::string buffer_;
  int error_{0};
};

// Produces the content into fd; false with errno set when a write failed.
bool WriteContent(int fd, const std::function<void(const ByteSink&)>& produce) {
  BufferedWriter writer(fd);
  produce([&writer](std::string_view bytes) { writer.Put(bytes); });
  if (writer.Flush()) return true;
  errno = writer.Error();
  return false;
}

// Writes directly into an existing device or pipe, which cannot be replaced by a rename.
bool WriteInPlace(const std::string& path,
                  const std::function<void(const ByteSink&)>& produce,
                  std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    reason = DescribeWriteError(errno);
    return false;
  }
  bool ok = WriteContent(fd, produce);
  int error = errno;
  if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) reason = DescribeWriteError(error);
  return ok;
}

// The links a path may pass through before it counts as a loop, as the system counts them.
constexpr int kMaxLinkHops = 40;

// The file that finally carries the content of path: path itself, or the end of the chain of
// symbolic links that starts there, whether or not that end exists yet (a dangling link's target
// is created, not the link replaced). False with reason set for a loop of links.
bool LinkTarget(const std::string& path, std::string& target, std::string& reason) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    if (hops == kMaxLinkHops) {
      reason = DescribeWriteError(ELOOP);
      return false;
    }
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t size = ::readlink(target.c_str(), link.data(), link.size());
    if (size < 0 || static_cast<std::size_t>(size) >= link.size()) {
      reason = DescribeWriteError(size < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    link.resize(static_cast<std::size_t>(size));
    // A relative link is read from the folder that holds it.
    const auto slash = target.rfind('/');
    if ((!link.empty() && link.front() == '/') || slash == std::string::npos) {
      target = link;
    } else {
      target.resize(slash + 1);
      target += link;
    }
  }
}

// A temporary name in folder (empty or ending in '/') short enough for any name the system
// allows beside it: ".sn" and eight random hexadecimal digits.
std::string TemporaryName(const std::string& folder) {
  static thread_local std::mt19937 random{std::random_device{}()};
  char name[16];
  std::snprintf(name, sizeof name, ".sn%08x.tmp", static_cast<unsigned>(random()));
  return folder + name;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& reason) {
  return ReplaceFileWith(
      path, [bytes](const ByteSink& sink) { sink(bytes); }, reason);
}

bool WriteStandardOutput(std::string_view bytes, std::string& reason) {
  // A reader that went away must not end the program before it can say so.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  const bool ok = WriteAll(STDOUT_FILENO, bytes);
  const int error = errno;
  ::sigaction(SIGPIPE, &previous, nullptr);
  if (!ok) reason = DescribeWriteError(error);
  return ok;
}

void ReportWriteFailure(std::string_view heading,
                        const std::string& path,
                        const std::string& reason,
                        UserInterface& ui) {
  const std::string message =
      std::string(heading) + std::string(kLineBreak) + path + std::string(kLineBreak) + reason;
  ui.ShowMessage(message, MessageIcon::None, MessageButtons::Ok);
}

bool SaveFileContents(const std::string& path,
                      std::string_view bytes,
                      std::string_view failureHeading,
                      UserInterface& ui) {
  std::string reason;
  if (ReplaceFileContents(path, bytes, reason)) return true;
  ReportWriteFailure(failureHeading, path, reason, ui);
  return false;
}

bool ReplaceFileWith(const std::string& path,
                     const std::function<void(const ByteSink&)>& produce,
                     std::string& reason) {
  // The file that will finally carry the content: a symbolic link stays a link to it.
  std::string target;
  if (!LinkTarget(path, target, reason)) return false;
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists) {
    if (S_ISDIR(info.st_mode)) {
      reason = DescribeWriteError(EISDIR);
      return false;
    }
    if (!S_ISREG(info.st_mode)) return WriteInPlace(target, produce, reason);
    // A write-protected file is refused as a direct write would be, not silently replaced.
    if (::access(target.c_str(), W_OK) != 0) {
      reason = DescribeWriteError(errno);
      return false;
    }
  }

  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);

  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = TemporaryName(slash == std::string::npos ? std::string() : folder);
    // Mode 0666 less the user's mask: the same rights a newly created file gets.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) {
      reason = DescribeWriteError(errno);
      return false;
    }
  }

  // A replaced file keeps its rights.
  if (exists) ::fchmod(fd, info.st_mode & 07777);
  bool ok = WriteContent(fd, produce) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    reason = DescribeWriteError(error);
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}

}  // namespace sn
