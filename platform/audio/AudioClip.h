#pragma once
// Sound clips: engine assets read from WAV or Ogg Vorbis files (only their
// headers: the format and length), or made up with a length and no file.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/core/Asset.h"

namespace platform {

struct SoundFileInfo {
    int32_t channels = 0;
    int32_t frequency = 0;  // frames per second
    int64_t frames = 0;     // samples per channel
};

// The format and length of a WAV or Ogg Vorbis file from its bytes, without
// decoding it; none, with the reason, when the bytes are neither.
std::optional<SoundFileInfo> ReadSoundFileInfo(std::span<const uint8_t> bytes, std::string& error);

class AudioClip final : public Asset {
    NYX_CLASS(AudioClip, Asset)
public:
    // The sound file; relative to the content folder for a clip listed in
    // content (read when the content is opened).
    std::string file;

    // Reads the file's header; false (and a log line) when it cannot.
    bool Load(const std::string& path);
    // A clip of a given length without a file; it is mixed as silence.
    static std::unique_ptr<AudioClip> Create(std::string name, int32_t samples, int32_t channels, int32_t frequency);

    bool loaded() const { return info_.frequency > 0; }
    float length() const;  // seconds
    int32_t samples() const;
    int32_t channels() const { return info_.channels; }
    int32_t frequency() const { return info_.frequency; }
    // The file as found, empty for a made-up clip.
    const std::string& path() const { return path_; }

    void OnLoaded() override;

private:
    SoundFileInfo info_;
    std::string path_;
};

}  // namespace platform
