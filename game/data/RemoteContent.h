#pragma once
// The six tutorial pictures, downloaded from the content host over https
// only. Each picture's bytes are checked (kind, whole, size) before they are
// decoded, and each index is tracked on its own: one picture fetched twice
// counts once, so the tutorial is ready only with all six.

#include <array>
#include <cstdint>
#include <string>

#include "game/data/GraphHost.h"
#include "game/data/PictureCheck.h"
#include "game/data/ServerLink.h"
#include "platform/render/Texture2D.h"

namespace murkhall::data {

class RemoteContent {
public:
    // `contentHost` is the content host's address (a setting), ending in "/".
    RemoteContent(platform::WebRequests& web, platform::Component& owner, GraphHost& graphs,
                  const std::string& contentHost, PictureLimits limits = {});

    platform::Ref<platform::Texture2D> texzero, texa, texb, texc, texd, texe, texf, texg, texh, texi, texj, texx;
    int32_t ImagesProcessed = 0;
    int32_t ImageCount = 0;
    bool TutorialReady = false;
    std::string uno, dos, tres, cuatro, cinco, seis;
    std::string urlimage;

    // Picture 1 to 6; another index is reported and does nothing.
    void TryLoadImage(int32_t index);

    static constexpr int kPictures = 6;

private:
    enum class State { NotAsked, Loading, Loaded, Failed };
    platform::Routine Download(int32_t index, std::string url);
    // Decoded pixels, or none with the reason.
    std::shared_ptr<const platform::Image> Picture(const std::string& bytes, std::string& why) const;
    void Finished(int32_t index, std::shared_ptr<const platform::Image> pixels, const std::string& why);

    ServerLink link_;
    GraphHost& graphs_;
    PictureLimits limits_;
    std::array<State, kPictures> states_{};
    std::array<bool, kPictures> processed_{};
};

}  // namespace murkhall::data
