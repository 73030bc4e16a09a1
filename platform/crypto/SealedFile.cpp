/*
 * Keeps typed key-value entries in memory and stores them as one encrypted file. Load checks the
 * file's form, derives the key from the password with the cost and salt in the header, decrypts,
 * and decodes into the entry map; Save goes the other way and replaces the file by a rename. They
 * share the cached key and the lock that a failed Load sets and Save obeys. Load has to come
 * before Save wherever an existing file matters, since a new store is not locked and its Save
 * replaces what is there.
 */
#include "platform/crypto/SealedFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Layout: magic and version, Argon2id cost, salt, nonce, key check, sealed
// length, the sealed entries (with their tag), then a checksum of all that.
// The key check tells a wrong password from damage; the checksum tells
// damage before any key is derived.
constexpr char kMagic[8] = {'M', 'K', 'H', 'S', 'E', 'A', 'L', 1};
// Each offset is the one before plus that field's width: 8 + 4 + 4 + 16 + 24 + 16 + 8 bytes make
// the 80-byte header. Save appends the fields in this order without using most of the offsets, so
// both have to change together.
constexpr std::size_t kOpsAt = 8;
constexpr std::size_t kMemAt = 12;
constexpr std::size_t kSaltAt = 16;
constexpr std::size_t kNonceAt = 32;
constexpr std::size_t kCheckAt = 56;
constexpr std::size_t kLengthAt = 72;
constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kChecksumSize = 32;
constexpr std::size_t kCheckSize = 16;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// A cache is a few hundred kilobytes; a length past this is damage, not data.
constexpr uint64_t kMaxSealed = 64ull << 20;
// Costs a file may ask for; anything else is damage, so a changed header
// cannot make a read take minutes or gigabytes.
constexpr uint32_t kMaxOps = 16;
// Both memory limits are inclusive, and Load applies them before it derives a key; the upper one
// is 1 GiB.
constexpr uint32_t kMinMemKiB = 8;
constexpr uint32_t kMaxMemKiB = 1024 * 1024;

// The offsets leave 56 - 32 = 24 bytes for the nonce and 32 - 16 = 16 for the salt; other library
// sizes stop the build instead of shifting the layout.
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == 24);
static_assert(crypto_pwhash_SALTBYTES == 16);

// These are the positions of the alternatives in SealedValue: EncodeEntries writes value.index()
// and DecodeEntries switches on these names. Reordering either list changes the meaning of stored
// files, so a new type goes at the end of both.
enum Kind : uint8_t { kInt = 0, kBool, kText, kIntArray, kFloatArray, kTextArray, kObject };

// sodium_init gives 1 when the library is already set up, so only a negative result is a failure.
// The first answer is kept for the whole process.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Lowest byte first, whatever the machine's own order: 258 is written as 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutText(std::string& out, std::string_view s) {
    PutU32(out, static_cast<uint32_t>(s.size()));
    out.append(s);
}
// Checks no bounds: the caller must have four bytes at p. The casts come first because a byte of
// 128 or more shifted by 24 does not fit a signed int.
uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t ReadU64(const unsigned char* p) { return uint64_t(ReadU32(p)) | uint64_t(ReadU32(p + 4)) << 32; }

// Reads little-endian fields, checking what is left before every read.
class Reader {
public:
    // Only borrows the bytes, which must outlive the reader.
    explicit Reader(std::string_view bytes) : p_(reinterpret_cast<const unsigned char*>(bytes.data())), left_(bytes.size()) {}
    bool U8(uint8_t& v) {
        if (left_ < 1) return false;
        v = *p_;
        Skip(1);
        return true;
    }
    bool U32(uint32_t& v) {
        if (left_ < 4) return false;
        v = ReadU32(p_);
        Skip(4);
        return true;
    }
    bool Text(std::string& s) {
        uint32_t n = 0;
        // U32 has to run first, as it takes the length's own four bytes off left_ before n is
        // compared with it. A failed read may have consumed the length, so the caller must give up
        // rather than retry.
        if (!U32(n) || n > left_) return false;
        s.assign(reinterpret_cast<const char*>(p_), n);
        Skip(n);
        return true;
    }
    // A count of items of at least `minBytes` each that the rest can hold.
    bool Count(uint32_t& n, std::size_t minBytes) { return U32(n) && n <= left_ / minBytes; }
    bool done() const { return left_ == 0; }

private:
    void Skip(std::size_t n) {
        p_ += n;
        left_ -= n;
    }
    const unsigned char* p_;
    std::size_t left_;
};

// A keyed hash of the first 56 header bytes, which end with the nonce, so the stored check changes
// with each save even while the key stays. The label's closing zero is left out of the hash.
bool KeyCheck(const unsigned char* key, const unsigned char* header, unsigned char* out) {
    static constexpr char kLabel[] = "murkhall sealed file key check";
    crypto_generichash_state st;
    if (crypto_generichash_init(&st, key, 32, kCheckSize) != 0) return false;
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(kLabel), sizeof kLabel - 1);
    crypto_generichash_update(&st, header, kCheckAt);
    return crypto_generichash_final(&st, out, kCheckSize) == 0;
}

std::string Prefix(const std::string& path) { return "Sealed file [" + path + "]: "; }

// Missing stands apart because it lets Load start an empty store that may be saved, while Failed
// locks the store.
enum class ReadOutcome { Ok, Missing, Failed };

ReadOutcome ReadWhole(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadOutcome::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // The largest acceptable file is kMaxSealed plus 112 bytes. Stopping only beyond that
        // still leaves too many bytes for Load's size checks to accept, while a huge file cannot
        // fill the memory.
        if (out.size() > kMaxSealed + kHeaderSize + kChecksumSize + 1) break;  // damage; no need for the rest
    }
    ::close(fd);
    return ReadOutcome::Ok;
}

// write may take fewer bytes than asked: if 4 of 10 go out first, the next call starts at byte 4
// and asks for 6.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary file, flushed, renamed over the old one, then the folder flushed
// so the rename itself survives a power cut.
bool WriteAtomically(const std::string& path, const std::string& bytes) {
    // In the same folder, because rename replaces a file in one step only within one file system.
    // The fixed name lets Remove find a stale one.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The contents must be on disk before the rename; otherwise a power cut could leave the real
    // name on an incomplete file.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands before ok so that it runs after a failed write too; the other way round would
    // leak the descriptor.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which means the current folder.
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so trouble with the folder does not turn the save
    // into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

const char* SealedFileStatusText(SealedFileStatus status) {
    switch (status) {
        case SealedFileStatus::Ok: return "ok";
        case SealedFileStatus::Missing: return "no file";
        case SealedFileStatus::WrongPassword: return "wrong password";
        case SealedFileStatus::Damaged: return "damaged file";
        case SealedFileStatus::Truncated: return "truncated file";
        case SealedFileStatus::IoError: return "file system error";
    }
    return "unknown";
}

SealedFile::SealedFile(std::string path, std::string_view password, SealedFileCost cost)
    : path_(std::move(path)), password_(password), cost_(cost) {}

// Saves nothing, so changes since the last Save are lost. sodium_memzero is used because a
// compiler may drop a plain memset on memory about to be freed.
SealedFile::~SealedFile() {
    ForgetKey();
    if (!password_.empty()) sodium_memzero(password_.data(), password_.size());
}

void SealedFile::ForgetKey() {
    sodium_memzero(key_.bytes.data(), key_.bytes.size());
    key_.ready = false;
}

// The caller fills in salt and cost first, and the result goes into the same Key. The default cost
// of 19 * 1024 KiB becomes 19,922,944 bytes; failing to get that memory is one way this fails.
bool SealedFile::DeriveKey(Key& key) const {
    if (!SodiumReady()) return false;
    const int rc = crypto_pwhash(key.bytes.data(), key.bytes.size(), password_.data(), password_.size(),
                                 key.salt.data(), key.cost.opsLimit, std::size_t(key.cost.memoryKiB) * 1024,
                                 crypto_pwhash_ALG_ARGON2ID13);
    key.ready = rc == 0;
    return key.ready;
}

SealedFileStatus SealedFile::Load() {
    entries_.clear();
    ForgetKey();
    locked_ = false;
    // Locks the store: Save then refuses until a later Load succeeds or finds no file, or Remove
    // deletes the file.
    auto fail = [&](SealedFileStatus s) {
        loadStatus_ = s;
        locked_ = true;
        Log::Warning(Prefix(path_) + SealedFileStatusText(s) + "; the file is left as it is.");
        return s;
    };

    std::string file;
    const ReadOutcome read = ReadWhole(path_, file);
    if (read == ReadOutcome::Missing) return loadStatus_ = SealedFileStatus::Missing;
    if (read == ReadOutcome::Failed) return fail(SealedFileStatus::IoError);

    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    // Compares only as many bytes as there are, so a file cut inside the magic counts as
    // Truncated, as does an empty one, while a wrong byte means Damaged.
    if (std::memcmp(file.data(), kMagic, std::min(file.size(), sizeof kMagic)) != 0) {
        return fail(SealedFileStatus::Damaged);
    }
    if (file.size() < kHeaderSize + kChecksumSize) return fail(SealedFileStatus::Truncated);
    const uint64_t sealed = ReadU64(bytes + kLengthAt);
    // Tested before the sum below so that a wild length cannot wrap it, and the lower bound keeps
    // sealed - kTagSize from wrapping. An empty store seals its 4-byte count into 20 bytes, giving
    // a file of 80 + 20 + 32 = 132.
    if (sealed > kMaxSealed || sealed < kTagSize) return fail(SealedFileStatus::Damaged);
    const uint64_t whole = kHeaderSize + sealed + kChecksumSize;
    if (file.size() < whole) return fail(SealedFileStatus::Truncated);
    if (file.size() > whole) return fail(SealedFileStatus::Damaged);

    unsigned char sum[kChecksumSize];
    crypto_generichash(sum, sizeof sum, bytes, whole - kChecksumSize, nullptr, 0);
    if (sodium_memcmp(sum, bytes + whole - kChecksumSize, kChecksumSize) != 0) return fail(SealedFileStatus::Damaged);

    // A local key, so that key_ stays not ready on each failure below; it is copied over only once
    // the entries have decoded.
    Key key;
    key.cost.opsLimit = ReadU32(bytes + kOpsAt);
    key.cost.memoryKiB = ReadU32(bytes + kMemAt);
    if (key.cost.opsLimit < 1 || key.cost.opsLimit > kMaxOps || key.cost.memoryKiB < kMinMemKiB ||
        key.cost.memoryKiB > kMaxMemKiB) {
        return fail(SealedFileStatus::Damaged);
    }
    std::memcpy(key.salt.data(), bytes + kSaltAt, key.salt.size());
    if (!DeriveKey(key)) return fail(SealedFileStatus::IoError);

    unsigned char check[kCheckSize];
    // The checksum has already matched, so a mismatch here is put down to the password.
    if (!KeyCheck(key.bytes.data(), bytes, check) ||
        sodium_memcmp(check, bytes + kCheckAt, kCheckSize) != 0) {
        sodium_memzero(key.bytes.data(), key.bytes.size());
        return fail(SealedFileStatus::WrongPassword);
    }

    std::string plain(sealed - kTagSize, '\0');
    unsigned long long plainLen = 0;
    // The header goes in as associated data, so the tag covers it as well as the entries, and a
    // header other than the one sealed does not decrypt.
    const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char*>(plain.data()), &plainLen, nullptr, bytes + kHeaderSize, sealed, bytes,
        kHeaderSize, bytes + kNonceAt, key.bytes.data());
    if (rc != 0) {
        sodium_memzero(key.bytes.data(), key.bytes.size());
        return fail(SealedFileStatus::Damaged);
    }
    plain.resize(plainLen);
    auto decoded = DecodeEntries(plain);
    // The decoded entries hold their own copies, so the decrypted bytes are wiped before the test,
    // on success and failure alike.
    sodium_memzero(plain.data(), plain.size());
    if (!decoded) {
        sodium_memzero(key.bytes.data(), key.bytes.size());
        return fail(SealedFileStatus::Damaged);
    }
    entries_ = std::move(*decoded);
    key_ = key;
    sodium_memzero(key.bytes.data(), key.bytes.size());
    return loadStatus_ = SealedFileStatus::Ok;
}

SealedFileStatus SealedFile::Save() {
    if (locked_) {
        Log::Warning(Prefix(path_) + "not saved: the file on disk could not be read (" +
                     SealedFileStatusText(loadStatus_) + ").");
        return loadStatus_;
    }
    if (!SodiumReady()) return SealedFileStatus::IoError;
    // The salt and its key are kept from the last load or save; a new store
    // draws its salt once and pays for the derivation once.
    if (!key_.ready || key_.cost.opsLimit != cost_.opsLimit || key_.cost.memoryKiB != cost_.memoryKiB) {
        key_.cost = cost_;
        randombytes_buf(key_.salt.data(), key_.salt.size());
        if (!DeriveKey(key_)) return SealedFileStatus::IoError;
    }

    std::string plain = EncodeEntries(entries_);
    std::string out;
    out.reserve(kHeaderSize + plain.size() + kTagSize + kChecksumSize);
    out.append(kMagic, sizeof kMagic);
    PutU32(out, key_.cost.opsLimit);
    PutU32(out, key_.cost.memoryKiB);
    out.append(reinterpret_cast<const char*>(key_.salt.data()), key_.salt.size());
    unsigned char nonce[24];
    // The key is reused between saves, so each needs a fresh nonce: two contents sealed under the
    // same key and nonce would reveal how they differ.
    randombytes_buf(nonce, sizeof nonce);
    out.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
    // Zeros hold the place of the key check until the fields it hashes are written. It must be
    // filled in before encryption, because the tag covers the whole header.
    out.append(kCheckSize, '\0');
    PutU64(out, plain.size() + kTagSize);
    auto* head = reinterpret_cast<unsigned char*>(out.data());
    KeyCheck(key_.bytes.data(), head, head + kCheckAt);

    out.resize(kHeaderSize + plain.size() + kTagSize);
    // Taken again because a resize may move the buffer.
    head = reinterpret_cast<unsigned char*>(out.data());
    unsigned long long sealedLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(head + kHeaderSize, &sealedLen,
                                               reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                               head, kHeaderSize, nullptr, nonce, key_.bytes.data());
    sodium_memzero(plain.data(), plain.size());
    unsigned char sum[kChecksumSize];
    // The checksum is not yet appended, so this covers the same bytes that Load sums.
    crypto_generichash(sum, sizeof sum, head, out.size(), nullptr, 0);
    out.append(reinterpret_cast<const char*>(sum), sizeof sum);

    if (!WriteAtomically(path_, out)) {
        Log::Warning(Prefix(path_) + "could not be written; the old file is kept.");
        return SealedFileStatus::IoError;
    }
    return SealedFileStatus::Ok;
}

// Memory is emptied even if the deletion fails, in which case the lock stays as it was. A file
// that does not exist counts as deleted.
bool SealedFile::Remove() {
    entries_.clear();
    ForgetKey();
    std::error_code ec;
    std::filesystem::remove(path_ + ".tmp", ec);
    // This call sets ec anew, so a temporary file that cannot be deleted does not count as
    // failure.
    const bool removed = std::filesystem::remove(path_, ec);
    if (ec) {
        Log::Warning(Prefix(path_) + "could not be deleted.");
        return false;
    }
    (void)removed;
    locked_ = false;
    loadStatus_ = SealedFileStatus::Missing;
    return true;
}

bool SealedFile::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

// The pointer leads into the map and holds until the entry is deleted or the store is cleared,
// loaded or removed. Set on the same key replaces the value behind it, so a pointer from Get may
// dangle if the type changes.
const SealedValue* SealedFile::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void SealedFile::Set(std::string_view key, SealedValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void SealedFile::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

// Empties memory only; the file keeps its entries until the next Save.
void SealedFile::Clear() { entries_.clear(); }

// One entry "hp" with the integer 7 takes 15 bytes: 4 for the count, 4 for the key length, 2 for
// the key, 1 for the kind and 4 for the value.
std::string SealedFile::EncodeEntries(const std::map<std::string, SealedValue, std::less<>>& entries) {
    std::string out;
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        PutText(out, key);
        out.push_back(static_cast<char>(value.index()));
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int32_t>) {
                    PutU32(out, static_cast<uint32_t>(v));
                } else if constexpr (std::is_same_v<T, bool>) {
                    out.push_back(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    PutText(out, v);
                } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
                    PutU32(out, static_cast<uint32_t>(v.size()));
                    for (int32_t x : v) PutU32(out, static_cast<uint32_t>(x));
                } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                    PutU32(out, static_cast<uint32_t>(v.size()));
                    for (float x : v) PutU32(out, std::bit_cast<uint32_t>(x));
                } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                    PutU32(out, static_cast<uint32_t>(v.size()));
                    for (const std::string& s : v) PutText(out, s);
                } else {
                    PutText(out, v.data);
                }
            },
            value);
    }
    return out;
}

std::optional<std::map<std::string, SealedValue, std::less<>>> SealedFile::DecodeEntries(std::string_view bytes) {
    Reader r(bytes);
    std::map<std::string, SealedValue, std::less<>> out;
    uint32_t count = 0;
    // Six is 4 bytes of key length, 1 of kind and 1 for the smallest value, a bool. With 12 bytes
    // left, a count of 3 is refused.
    if (!r.Count(count, 6)) return std::nullopt;  // a key length and a kind at least
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        uint8_t kind = 0;
        if (!r.Text(key) || !r.U8(kind)) return std::nullopt;
        SealedValue value;
        uint32_t n = 0;
        switch (kind) {
            case kInt: {
                if (!r.U32(n)) return std::nullopt;
                value = static_cast<int32_t>(n);
                break;
            }
            case kBool: {
                uint8_t b = 0;
                if (!r.U8(b) || b > 1) return std::nullopt;
                value = b == 1;
                break;
            }
            case kText:
            case kObject: {
                std::string s;
                if (!r.Text(s)) return std::nullopt;
                if (kind == kText) {
                    value = std::move(s);
                } else {
                    value = SealedObject{std::move(s)};
                }
                break;
            }
            case kIntArray:
            case kFloatArray: {
                if (!r.Count(n, 4)) return std::nullopt;
                std::vector<uint32_t> raw(n);
                // Count has made sure that n items of four bytes are left, so these reads cannot
                // fail.
                for (auto& x : raw) r.U32(x);
                if (kind == kIntArray) {
                    std::vector<int32_t> v(n);
                    for (uint32_t k = 0; k < n; ++k) v[k] = static_cast<int32_t>(raw[k]);
                    value = std::move(v);
                } else {
                    std::vector<float> v(n);
                    for (uint32_t k = 0; k < n; ++k) v[k] = std::bit_cast<float>(raw[k]);
                    value = std::move(v);
                }
                break;
            }
            case kTextArray: {
                // Even an empty text takes its four length bytes, which bounds n before the vector
                // is allocated.
                if (!r.Count(n, 4)) return std::nullopt;
                std::vector<std::string> v(n);
                for (auto& s : v) {
                    if (!r.Text(s)) return std::nullopt;
                }
                value = std::move(v);
                break;
            }
            default: return std::nullopt;
        }
        // Keys are written in order and once each; anything else is not ours.
        if (!out.empty() && !(out.rbegin()->first < key)) return std::nullopt;
        // The check above makes this key the greatest so far, so end() is the right hint and no
        // search is needed.
        out.emplace_hint(out.end(), std::move(key), std::move(value));
    }
    if (!r.done()) return std::nullopt;
    return out;
}

}  // namespace platform
