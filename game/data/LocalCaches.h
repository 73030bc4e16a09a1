#pragma once
// The game's local cache files, sealed with the cache password: the player's
// record in "defaultsettings.cfg" and the downloaded tables in
// "localcache.cfg". Each file is read into memory once and written back
// whole; a file that could not be read (wrong password, damage) answers no
// read, not even one with a default, and is never overwritten, so nothing
// half-read is taken for the player's data.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/SealedFile.h"

namespace murkhall::data {

inline constexpr const char* kDefaultCacheFile = "defaultsettings.cfg";
inline constexpr const char* kTableCacheFile = "localcache.cfg";
inline constexpr const char* kVideoSettingsFile = "videosettings.cfg";
inline constexpr const char* kRuntimeSettingsFile = "runtimesettings.cfg";

// The cache password, a setting of the build (NYX_CACHE_PASSWORD). It only
// keeps the files from being read or edited by hand: it ships in the game.
std::string_view CachePassword();

class LocalCaches {
public:
    explicit LocalCaches(std::string directory, std::string password = std::string(CachePassword()));
    ~LocalCaches();
    LocalCaches(const LocalCaches&) = delete;
    LocalCaches& operator=(const LocalCaches&) = delete;

    const std::string& directory() const { return directory_; }
    // Whether single saves reach storage at once (the default) or only
    // through Flush; a setting of the store.
    void SetWriteThrough(bool on) { writeThrough_ = on; }

    // Holds back the single saves to one file while it lives and then writes
    // the file once, so the keys of one operation reach storage together.
    class Batch {
    public:
        Batch(LocalCaches& caches, std::string_view file = kDefaultCacheFile);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        LocalCaches& caches_;
        std::string file_;
        bool wasWriteThrough_;
    };

    // Reads the file from storage into memory, replacing what was held.
    platform::SealedFileStatus Load(std::string_view file = kDefaultCacheFile);
    // How the file last read: Missing for a file not there (an empty store).
    platform::SealedFileStatus status(std::string_view file = kDefaultCacheFile);
    // The file holds its data: read whole or not there yet.
    bool IsReadable(std::string_view file = kDefaultCacheFile);

    bool HasKey(std::string_view key, std::string_view file = kDefaultCacheFile);
    // Without a default: none when the key is missing, holds another kind,
    // or the file could not be read; each such failure is logged once.
    template <class T> std::optional<T> Read(std::string_view key, std::string_view file = kDefaultCacheFile);
    // With a default: the default for a missing key; none only when the file
    // could not be read.
    template <class T> std::optional<T> ReadOr(std::string_view key, T fallback, std::string_view file = kDefaultCacheFile);
    // False when the file could not be read (it is left as it is) or could
    // not be written.
    bool Save(std::string_view key, platform::SealedValue value, std::string_view file = kDefaultCacheFile);
    // Writes the in-memory copy of the file to storage.
    bool Flush(std::string_view file = kDefaultCacheFile);
    // Deletes the file from storage and memory; true when it is gone.
    bool Delete(std::string_view file);

private:
    platform::SealedFile& File(std::string_view file);
    const platform::SealedValue* Find(std::string_view key, std::string_view file, bool reportMissing);

    std::string directory_;
    std::string password_;
    bool writeThrough_ = true;
    std::map<std::string, std::unique_ptr<platform::SealedFile>, std::less<>> files_;
};

template <class T> std::optional<T> LocalCaches::Read(std::string_view key, std::string_view file) {
    const platform::SealedValue* v = Find(key, file, true);
    if (!v) return std::nullopt;
    if (const T* t = std::get_if<T>(v)) return *t;
    return std::nullopt;
}

template <class T> std::optional<T> LocalCaches::ReadOr(std::string_view key, T fallback, std::string_view file) {
    if (!IsReadable(file)) return std::nullopt;
    const platform::SealedValue* v = Find(key, file, false);
    if (v) {
        if (const T* t = std::get_if<T>(v)) return *t;
    }
    return fallback;
}

}  // namespace murkhall::data
