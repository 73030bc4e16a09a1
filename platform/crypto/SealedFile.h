#pragma once
// A file of typed key-value entries sealed with a key derived from a password
// (Argon2id, then XChaCha20-Poly1305). Reading tells a wrong password, a
// damaged file and a cut-off file apart and never writes; a file that could
// not be read is not overwritten until it is removed. Every save goes to a
// temporary file that is flushed to disk and then renamed over the old one,
// so a kill at any moment leaves the old file or the new one, whole.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A stored scene object, kept as the text its owner serialised it to.
struct SealedObject {
    std::string data;
    bool operator==(const SealedObject&) const = default;
};

using SealedValue = std::variant<int32_t, bool, std::string, std::vector<int32_t>, std::vector<float>,
                                 std::vector<std::string>, SealedObject>;

enum class SealedFileStatus {
    Ok,
    Missing,        // no file yet: the store starts empty
    WrongPassword,  // the file is whole but was sealed with another password
    Damaged,        // a changed byte, trailing bytes, or not a sealed file at all
    Truncated,      // the file ends before its own length says
    IoError,        // the file system refused a read or a write
};

const char* SealedFileStatusText(SealedFileStatus status);

// Argon2id work per key derivation. The cost is written into each file, so
// a later raise still reads older files.
struct SealedFileCost {
    uint32_t opsLimit = 2;
    uint32_t memoryKiB = 19 * 1024;
};

class SealedFile {
public:
    SealedFile(std::string path, std::string_view password, SealedFileCost cost = {});
    ~SealedFile();
    SealedFile(const SealedFile&) = delete;
    SealedFile& operator=(const SealedFile&) = delete;

    const std::string& path() const { return path_; }

    // Reads the file into memory, replacing what was held. A missing file
    // gives an empty store (Missing); any other failure empties the store and
    // keeps later saves from replacing the unread file.
    SealedFileStatus Load();
    // Writes every entry. Refuses (with the load's failure) while the file on
    // disk is one that could not be read.
    SealedFileStatus Save();
    // Deletes the file (and a stale temporary one) and empties the store.
    bool Remove();
    // The last load's outcome; Missing before any.
    SealedFileStatus loadStatus() const { return loadStatus_; }

    bool HasKey(std::string_view key) const;
    const SealedValue* Find(std::string_view key) const;
    template <class T> const T* Get(std::string_view key) const {
        const SealedValue* v = Find(key);
        return v ? std::get_if<T>(v) : nullptr;
    }
    void Set(std::string_view key, SealedValue value);
    void DeleteKey(std::string_view key);
    void Clear();
    std::size_t Count() const { return entries_.size(); }
    const std::map<std::string, SealedValue, std::less<>>& entries() const { return entries_; }

    // The bytes a save writes for these entries; for the reader's own tests.
    static std::string EncodeEntries(const std::map<std::string, SealedValue, std::less<>>& entries);
    // Reads entries written by EncodeEntries; none when any record does not
    // read whole.
    static std::optional<std::map<std::string, SealedValue, std::less<>>> DecodeEntries(std::string_view bytes);

private:
    struct Key {
        std::array<unsigned char, 32> bytes{};
        std::array<unsigned char, 16> salt{};
        SealedFileCost cost;
        bool ready = false;
    };
    bool DeriveKey(Key& key) const;
    void ForgetKey();

    std::string path_;
    std::string password_;
    SealedFileCost cost_;
    Key key_;
    SealedFileStatus loadStatus_ = SealedFileStatus::Missing;
    bool locked_ = false;  // the file on disk could not be read: keep it as it is
    std::map<std::string, SealedValue, std::less<>> entries_;
};

}  // namespace platform
