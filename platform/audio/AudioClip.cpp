/*
 * Reads the length, channel count and frequency of a sound file from its headers, without decoding
 * any samples. OnLoaded turns the authored file name into a path, and Load reads the bytes and
 * hands them to the WAV or the Ogg reader according to the opening signature. The clip keeps the
 * result and the path, which the mixer later uses to decode the sound itself. A reader that fails
 * returns nothing and puts the reason in error, which Load logs.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace platform {

// ---- sound file headers ----

namespace {

// Puts the bytes together one by one, so it works at any alignment and on any host byte order: 44
// AC 00 00 in hex gives 44100. The caller makes sure that four bytes are there.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint64_t Le64(const uint8_t* p) { return static_cast<uint64_t>(Le32(p)) | static_cast<uint64_t>(Le32(p + 4)) << 32; }

// Walks the chunks after the 12-byte RIFF header. The frame count is worked out after the walk, so
// the format and data chunks may come in either order and unknown chunks are stepped over.
std::optional<SoundFileInfo> ReadWav(std::span<const uint8_t> b, std::string& error) {
    bool haveFormat = false, haveData = false;
    SoundFileInfo info;
    uint32_t blockAlign = 0;
    uint64_t dataBytes = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        uint64_t size = Le32(chunk + 4);
        std::size_t body = pos + 8;
        uint64_t available = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below lie within the first 16 bytes, so both the claimed size and
            // the bytes really present must cover them.
            if (size < 16 || available < 16) {
                error = "the WAV format chunk is too short";
                return std::nullopt;
            }
            info.channels = Le16(b.data() + body + 2);
            // The cap keeps a huge unsigned value from turning negative in the signed field.
            info.frequency = static_cast<int32_t>(std::min<uint32_t>(Le32(b.data() + body + 4), 0x7FFFFFFF));
            blockAlign = Le16(b.data() + body + 12);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A streamed or cut-off file claims more than it holds: count what is there.
            dataBytes = std::min(size, available);
            haveData = true;
        }
        // Chunks are padded to an even length, so a size of 5 takes up 6 bytes. The sum is 64-bit
        // and cannot wrap even for the largest 32-bit size, and stopping here keeps pos inside the
        // file.
        if (size + (size & 1) >= available) break;
        pos = body + static_cast<std::size_t>(size + (size & 1));
    }
    if (!haveFormat) {
        error = "the WAV file has no format chunk";
        return std::nullopt;
    }
    if (!haveData) {
        error = "the WAV file has no data chunk";
        return std::nullopt;
    }
    if (info.channels <= 0 || info.frequency <= 0 || blockAlign == 0) {
        error = "the WAV format chunk is invalid";
        return std::nullopt;
    }
    // With 4 bytes to a frame, 192000 data bytes make 48000 frames; an incomplete frame at the end
    // is not counted.
    info.frames = static_cast<int64_t>(dataBytes / blockAlign);
    return info;
}

// Walks the pages: the first holds the identification header, the last one
// of the same stream with a position gives the length in frames.
std::optional<SoundFileInfo> ReadOgg(std::span<const uint8_t> b, std::string& error) {
    SoundFileInfo info;
    bool first = true;
    uint32_t serial = 0;
    int64_t last = 0;
    std::size_t pos = 0;
    while (pos + 27 <= b.size()) {
        const uint8_t* page = b.data() + pos;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
            if (first) {
                error = "the Ogg file is damaged";
                return std::nullopt;
            }
            break;  // whatever follows the last good page is not ours to read
        }
        std::size_t segments = page[26];
        // The table of segment lengths must be complete before it is read. If this happens on the
        // very first page, the check after the loop reports the file as damaged.
        if (pos + 27 + segments > b.size()) break;
        std::size_t bodyLength = 0;
        // The body is as long as its segments together: lengths 255 and 30 make 285 bytes.
        for (std::size_t i = 0; i < segments; ++i) bodyLength += page[27 + i];
        std::size_t body = pos + 27 + segments;
        if (body + bodyLength > b.size()) {
            if (first) {
                error = "the Ogg file is damaged";
                return std::nullopt;
            }
            break;
        }
        uint32_t pageSerial = Le32(page + 14);
        uint64_t granule = Le64(page + 6);
        if (first) {
            const uint8_t* id = b.data() + body;
            // The Vorbis identification header is 30 bytes long: a type byte of 1, the word
            // vorbis, a version, then the channel count at 11 and the frequency at 12.
            if (bodyLength < 30 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
                error = "the Ogg file holds no Vorbis sound";
                return std::nullopt;
            }
            info.channels = id[11];
            info.frequency = static_cast<int32_t>(std::min<uint32_t>(Le32(id + 12), 0x7FFFFFFF));
            serial = pageSerial;
            // Pages of other streams are skipped. A position with all bits set means that no
            // packet ends on the page, so it must not replace the last real one.
            first = false;
        } else if (pageSerial == serial && granule != ~uint64_t{0} &&
                   granule <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            last = static_cast<int64_t>(granule);
        }
        pos = body + bodyLength;
    }
    if (first) {
        error = "the Ogg file is damaged";
        return std::nullopt;
    }
    if (info.channels <= 0 || info.frequency <= 0) {
        error = "the Vorbis header is invalid";
        return std::nullopt;
    }
    info.frames = last;
    return info;
}

}  // namespace

std::optional<SoundFileInfo> ReadSoundFileInfo(std::span<const uint8_t> bytes, std::string& error) {
    // Bytes 4 to 7 hold the RIFF size, which is not compared, so files with a wrong size there are
    // still read.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        return ReadWav(bytes, error);
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadOgg(bytes, error);
    error = "not a WAV or Ogg Vorbis file";
    return std::nullopt;
}

// ---- clips ----

bool AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip: " + path + ": cannot be opened", this);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("AudioClip: " + path + ": cannot be read", this);
        return false;
    }
    std::string error;
    auto info = ReadSoundFileInfo(bytes, error);
    if (!info) {
        Log::Error("AudioClip: " + path + ": " + error, this);
        return false;
    }
    // Nothing is stored before this point, so a failed load leaves the clip's earlier sound data
    // and path as they were.
    info_ = *info;
    path_ = path;
    // A name set earlier is kept; otherwise sounds/step.wav gives the name step.
    if (name().empty()) SetName(std::filesystem::path(path).stem().string());
    return true;
}

// Makes a clip with measures but no path. The mixer has nothing to decode and stays silent, while
// the service's clock still runs the clip to its length. Returns null for measures that make no
// sense.
std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int32_t samples, int32_t channels, int32_t frequency) {
    if (samples < 0 || channels <= 0 || frequency <= 0) {
        Log::Error("AudioClip: " + name + ": a clip needs samples of 0 or more, and at least one channel and one frame per second");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->info_ = {channels, frequency, samples};
    return clip;
}

float AudioClip::length() const {
    // Divides as doubles so that large frame counts stay exact until the final rounding. Without a
    // frequency the length is 0, which ends a playing voice at its next advance.
    return info_.frequency > 0 ? static_cast<float>(static_cast<double>(info_.frames) / info_.frequency) : 0.0f;
}

int32_t AudioClip::samples() const {
    // Longer sounds report the largest 32-bit value instead of wrapping to a negative one.
    return static_cast<int32_t>(std::min<int64_t>(info_.frames, std::numeric_limits<int32_t>::max()));
}

void AudioClip::OnLoaded() {
    if (file.empty()) return;
    std::filesystem::path p(file);
    // An absolute path is used as it stands. A relative one is joined to the content directory, or
    // is left to the working directory when there is no engine, no content service or no directory
    // set.
    if (p.is_relative()) {
        Engine* engine = Engine::Current();
        const Content* content = engine ? engine->GetService<Content>() : nullptr;
        if (content && !content->dir().empty()) p = std::filesystem::path(content->dir()) / p;
    }
    Load(p.string());
}

}  // namespace platform
