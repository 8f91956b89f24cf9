// An input file opened for one read, with the SHA-256 of its bytes as they are read.
#include "core/InputFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/UserInterface.h"

namespace sn {
namespace {

// SHA-256's 64 round constants, used one per round in Block.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// SHA-256 reads its message words most significant byte first.
std::uint32_t BigEndianWord(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

// Hashes one 64-byte block in four steps. It expands the block's 16 words into 64 schedule words,
// then runs 64 rounds on a copy of the state. Finally it adds the result back into state_.
void Sha256::Block(const unsigned char* block) {
  std::array<std::uint32_t, 64> w{};
  for (std::size_t i = 0; i < 16; ++i) w[i] = BigEndianWord(block + 4 * i);
  for (std::size_t i = 16; i < 64; ++i) {
    const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::array<std::uint32_t, 8> v = state_;
  for (std::size_t i = 0; i < 64; ++i) {
    const std::uint32_t s1 = std::rotr(v[4], 6) ^ std::rotr(v[4], 11) ^ std::rotr(v[4], 25);
    const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const std::uint32_t t1 = v[7] + s1 + choice + kRoundConstants[i] + w[i];
    const std::uint32_t s0 = std::rotr(v[0], 2) ^ std::rotr(v[0], 13) ^ std::rotr(v[0], 22);
    const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // One round's shift of the eight working variables. The first takes t1 + s0 + majority and the
    // fifth takes the old fourth plus t1; the rest move down one place.
    v = {t1 + s0 + majority, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
  }
  for (std::size_t i = 0; i < 8; ++i) state_[i] += v[i];
}

// First fills a partly filled pending block, hashing it once full, then hashes whole blocks
// straight from the input and keeps the tail. For example, 100 bytes into an empty buffer hash one
// block from p and leave 36 bytes pending.
void Sha256::Add(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  totalBytes_ += size;
  if (pendingSize_ > 0) {
    const std::size_t take = std::min(size, pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, p, take);
    pendingSize_ += take;
    p += take;
    size -= take;
    // The input ran out before the pending block filled, so nothing more is hashed yet.
    if (pendingSize_ < pending_.size()) return;
    Block(pending_.data());
    pendingSize_ = 0;
  }
  for (; size >= pending_.size(); p += pending_.size(), size -= pending_.size()) Block(p);
  std::memcpy(pending_.data(), p, size);
  pendingSize_ = size;
}

// The bit count is taken before padding, because Add raises totalBytes_. Padding is 0x80, then
// zeros until 56 bytes are pending, then the 8-byte big-endian length. For 3 bytes of input that
// is 1 + 52 + 8 more bytes, completing one block. The padding changes the state, so this is the
// last call on the hash.
std::string Sha256::HexDigest() {
  const std::uint64_t bits = totalBytes_ * 8;
  const unsigned char one = 0x80;
  Add(&one, 1);
  const unsigned char zero = 0;
  while (pendingSize_ != 56) Add(&zero, 1);
  unsigned char length[8];
  for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  Add(length, sizeof length);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Each of the eight state words becomes eight lowercase hex digits, 64 characters in all.
  for (const std::uint32_t word : state_) {
    for (int shift = 28; shift >= 0; shift -= 4) hex += kDigits[(word >> shift) & 0xF];
  }
  return hex;
}

// Refuses only character and block devices. A status error yields no type, so it gives no refusal
// and leaves any failure to the later open.
std::string DeviceRefusal(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::status(path, error).type();
  if (type != std::filesystem::file_type::character && type != std::filesystem::file_type::block) {
    return {};
  }
  return std::string("ファイルではなく装置 (デバイス) のため読み込めません。") +
         std::string(kLineBreak) + path;
}

// Besides devices, refuses other existing files that are not regular, such as named pipes. A
// missing file or a status error gives no refusal.
std::string StreamRefusal(const std::string& path) {
  std::string refusal = DeviceRefusal(path);
  if (!refusal.empty()) return refusal;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
    return {};
  }
  return std::string("通常のファイルではない (名前付きパイプなど) ため開けません。") +
         std::string(kLineBreak) + path;
}

// The device check comes before fopen, so a device is never opened. The status is read first and
// its error kept: only a regular file whose size also reads gets a RegularSize. The size is
// cleared on each open so that it never carries over from an earlier file.
bool InputFile::Open(const std::string& path, bool hashBytes, std::string& failure) {
  failure = DeviceRefusal(path);
  if (!failure.empty()) return false;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) {
    failure = std::string("ファイルを開けません。") + std::string(kLineBreak) + path;
    return false;
  }
  regularSize_.reset();
  if (!error && std::filesystem::is_regular_file(status)) {
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error) regularSize_ = size;
  }
  if (hashBytes) hash_.emplace();
  bytesRead_ = 0;
  return true;
}

// Counts and hashes only the bytes fread actually returned.
std::size_t InputFile::Read(char* buffer, std::size_t size) {
  const std::size_t got = std::fread(buffer, 1, size, file_.get());
  bytesRead_ += got;
  if (hash_) hash_->Add(buffer, got);
  return got;
}

bool InputFile::Failed() const { return std::ferror(file_.get()) != 0; }

// Restarts the count and the hash, so that the digest covers only what is read after the rewind.
void InputFile::Rewind() {
  std::rewind(file_.get());
  bytesRead_ = 0;
  if (hash_) hash_.emplace();
}

// The size is the count of bytes read, not the size on disk. sha256 is filled only when the file
// was opened with hashBytes; HexDigest completes the hash.
InputDigest InputFile::Finish() {
  InputDigest digest;
  digest.size = bytesRead_;
  digest.regularFile = regularSize_.has_value();
  if (hash_) digest.sha256 = hash_->HexDigest();
  return digest;
}

// The limit is checked twice: up front from a regular file's size, and while reading. The second
// check covers files without a known size or ones that grow. For example, with limit 100, a
// regular file of 150 bytes fails before any read.
bool ReadWholeFile(const std::string& path,
                   std::uintmax_t limit,
                   const std::string& tooLarge,
                   std::string& bytes,
                   std::string& failure,
                   InputDigest* digest) {
  bytes.clear();
  InputFile file;
  if (!file.Open(path, digest != nullptr, failure)) return false;
  if (file.RegularSize() && *file.RegularSize() > limit) {
    failure = tooLarge;
    return false;
  }
  if (file.RegularSize()) bytes.reserve(static_cast<std::size_t>(*file.RegularSize()));
  std::array<char, std::size_t{1} << 16> chunk{};
  // Reads 64 KiB chunks until fread returns 0, whether at end of file or on an error; Failed tells
  // the two apart.
  while (const std::size_t got = file.Read(chunk.data(), chunk.size())) {
    if (bytes.size() + got > limit) {
      // Assigning a new string, rather than clearing, also releases the memory already read.
      bytes = std::string();
      failure = tooLarge;
      return false;
    }
    bytes.append(chunk.data(), got);
  }
  if (file.Failed()) {
    bytes = std::string();
    failure = std::string("ファイルを読み込めません。") + std::string(kLineBreak) + path;
    return false;
  }
  // The digest is written only on success; a failed read leaves the caller's value untouched.
  if (digest != nullptr) *digest = file.Finish();
  return true;
}

}  // namespace sn
