// An input file opened for one read: devices refused, and the size and SHA-256 of the bytes as
// they are read, so that a record of the input describes the very bytes that were analysed.
// This header has no dependencies beyond the C++ standard library.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace sn {

// SHA-256 of a byte stream, fed piece by piece.
class Sha256 {
 public:
  Sha256();
  void Add(const void* data, std::size_t size);
  // The digest as 64 lower-case hexadecimal digits; the hash takes no more bytes after it.
  std::string HexDigest();

 private:
  void Block(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  std::size_t pendingSize_{0};
  std::uint64_t totalBytes_{0};
};

// What one read of an input took in: its bytes counted and hashed, and whether it came from a
// regular file (a pipe, a process substitution or a terminal is not one).
struct InputDigest {
  std::uint64_t size{0};  // bytes read
  std::string sha256;     // 64 lower-case hexadecimal digits of those bytes
  bool regularFile{true};
};

// The refusal of a path that names a character or block device (a terminal, /dev/zero, a disk):
// such an input may never end. Empty for anything else.
std::string DeviceRefusal(const std::string& path);

// The refusal of a path that names neither a regular file nor nothing (a named pipe, a socket, a
// device), for a reader that must not wait on a stream: the windows, whose drawing a read that
// waits for a writer would stop. Empty for a regular file or a path that does not exist (its
// open reports that).
std::string StreamRefusal(const std::string& path);

// A file opened for reading from start to end once. With a digest asked for, every byte read is
// counted and hashed.
class InputFile {
 public:
  // Opens path; false with failure (Japanese, naming the file) when it names a device or cannot
  // be opened.
  bool Open(const std::string& path, bool hashBytes, std::string& failure);

  // The size of a regular file as it was opened; none for a pipe or anything else.
  std::optional<std::uintmax_t> RegularSize() const { return regularSize_; }

  // Reads up to size bytes; 0 at the end or on an error (Failed tells which).
  std::size_t Read(char* buffer, std::size_t size);
  bool Failed() const;

  // Starts the read again from the first byte (a regular file only): the count and hash too.
  void Rewind();

  // The bytes read so far and their hash; the file takes no more reads after it.
  InputDigest Finish();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::optional<std::uintmax_t> regularSize_;
  std::optional<Sha256> hash_;
  std::uint64_t bytesRead_{0};
};

// Reads the whole file at path into bytes with one read (a pipe too), refusing more than limit
// bytes with tooLarge. With digest, sets it to the size and SHA-256 of the bytes read. False with
// failure (Japanese, naming the file) when the file names a device, cannot be opened or read, or
// is over the limit.
bool ReadWholeFile(const std::string& path,
                   std::uintmax_t limit,
                   const std::string& tooLarge,
                   std::string& bytes,
                   std::string& failure,
                   InputDigest* digest = nullptr);

}  // namespace sn
