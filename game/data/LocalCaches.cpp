/*
 * Keeps one SealedFile per file name in files_, made and loaded the first time a call names it,
 * and serves keyed reads and saves from that copy in memory. Find and Save ask IsReadable first,
 * so a file whose load failed yields no value and takes none. While writeThrough_ is on, a save
 * also writes the file; a Batch turns the flag off for its lifetime and writes its own file at the
 * end.
 */
#include "game/data/LocalCaches.h"

#include <filesystem>

#include "platform/core/Log.h"

#ifndef NYX_CACHE_PASSWORD
#error "NYX_CACHE_PASSWORD is set by the build"
#endif

namespace murkhall::data {

std::string_view CachePassword() { return NYX_CACHE_PASSWORD; }

LocalCaches::LocalCaches(std::string directory, std::string password)
    : directory_(std::move(directory)), password_(std::move(password)) {}

LocalCaches::~LocalCaches() = default;

LocalCaches::Batch::Batch(LocalCaches& caches, std::string_view file)
    : caches_(caches), file_(file), wasWriteThrough_(caches.writeThrough_) {
    // The flag is shared by the whole store, so a save to another file during the batch stays in
    // memory until that file is flushed.
    caches_.writeThrough_ = false;
}

LocalCaches::Batch::~Batch() {
    caches_.writeThrough_ = wasWriteThrough_;
    // An inner batch on the same file found the flag already off, so it writes nothing and leaves
    // the write to the outer one.
    if (wasWriteThrough_ && caches_.IsReadable(file_)) caches_.Flush(file_);
}

platform::SealedFile& LocalCaches::File(std::string_view file) {
    auto it = files_.find(file);
    if (it == files_.end()) {
        const std::string path = (std::filesystem::path(directory_) / std::string(file)).string();
        it = files_.emplace(std::string(file), std::make_unique<platform::SealedFile>(path, password_)).first;
        // The result is not looked at here: status() asks the file for it later.
        it->second->Load();
    }
    return *it->second;
}

platform::SealedFileStatus LocalCaches::Load(std::string_view file) { return File(file).Load(); }

platform::SealedFileStatus LocalCaches::status(std::string_view file) { return File(file).loadStatus(); }

bool LocalCaches::IsReadable(std::string_view file) {
    const platform::SealedFileStatus s = status(file);
    return s == platform::SealedFileStatus::Ok || s == platform::SealedFileStatus::Missing;
}

bool LocalCaches::HasKey(std::string_view key, std::string_view file) { return File(file).HasKey(key); }

const platform::SealedValue* LocalCaches::Find(std::string_view key, std::string_view file, bool reportMissing) {
    platform::SealedFile& f = File(file);
    if (!IsReadable(file)) {
        platform::Log::Warning("Local cache [" + std::string(file) + "]: cannot read \"" + std::string(key) + "\", " +
                               platform::SealedFileStatusText(f.loadStatus()) + ".");
        return nullptr;
    }
    const platform::SealedValue* v = f.Find(key);
    if (!v && reportMissing) {
        platform::Log::Warning("Local cache [" + std::string(file) + "]: no key \"" + std::string(key) + "\".");
    }
    return v;
}

bool LocalCaches::Save(std::string_view key, platform::SealedValue value, std::string_view file) {
    platform::SealedFile& f = File(file);
    if (!IsReadable(file)) {
        platform::Log::Warning("Local cache [" + std::string(file) + "]: \"" + std::string(key) + "\" not saved, " +
                               platform::SealedFileStatusText(f.loadStatus()) + ".");
        return false;
    }
    f.Set(key, std::move(value));
    // While saves are held back, true only means that the value is in memory.
    return !writeThrough_ || f.Save() == platform::SealedFileStatus::Ok;
}

bool LocalCaches::Flush(std::string_view file) { return File(file).Save() == platform::SealedFileStatus::Ok; }

bool LocalCaches::Delete(std::string_view file) { return File(file).Remove(); }

}  // namespace murkhall::data
