/*
 * Fetches six numbered pictures over https and turns them into textures. TryLoadImage starts a
 * Download routine, which waits for the reply, has Picture check and decode it, and hands the
 * result to Finished. Failures end in Finished as well, so the state, the counters and the
 * textures are settled in one place. A failure raises an event, while success shows only in the
 * fields.
 */
#include "game/data/RemoteContent.h"

#include "platform/core/Log.h"

namespace murkhall::data {

namespace {

// The size test refuses an address that is nothing but the scheme.
bool IsHttps(std::string_view url) { return url.substr(0, 8) == "https://" && url.size() > 8; }

}  // namespace

RemoteContent::RemoteContent(platform::WebRequests& web, platform::Component& owner, GraphHost& graphs,
                             const std::string& contentHost, PictureLimits limits)
    : uno(contentHost + "p1.jpg"),
      dos(contentHost + "p2.jpg"),
      tres(contentHost + "p3.jpg"),
      cuatro(contentHost + "p4.jpg"),
      cinco(contentHost + "p5.jpg"),
      seis(contentHost + "p6.jpg"),
      link_(web, owner),
      graphs_(graphs),
      limits_(limits) {}

void RemoteContent::TryLoadImage(int32_t index) {
    if (index < 1 || index > kPictures) {
        platform::Log::Warning("[RemoteContent] There is no picture " + std::to_string(index) + "; pictures go from 1 to 6.");
        return;
    }
    State& state = states_[static_cast<std::size_t>(index - 1)];
    // A failed picture passes this test and can be asked for again.
    if (state == State::Loading || state == State::Loaded) return;  // counted once, fetched once
    const std::string* addresses[] = {&uno, &dos, &tres, &cuatro, &cinco, &seis};
    urlimage = *addresses[index - 1];
    if (!IsHttps(urlimage)) {
        Finished(index, nullptr, "only https addresses are fetched");
        return;
    }
    // Set before Start, so that it cannot overwrite the state that Finished leaves.
    state = State::Loading;
    if (!link_.Start(Download(index, urlimage))) Finished(index, nullptr, "the component is gone");
}

// The address is taken by value because the routine outlives the call, and urlimage changes with
// the next picture asked for.
platform::Routine RemoteContent::Download(int32_t index, std::string url) {
    std::shared_ptr<platform::WebRequest> request = link_.web().Get(url);
    co_await platform::WaitFor(request);
    std::string why;
    std::shared_ptr<const platform::Image> pixels;
    if (request->result() == platform::WebResult::Success) {
        pixels = Picture(request->text(), why);
    } else {
        why = request->error();
    }
    request.reset();
    Finished(index, std::move(pixels), why);
}

std::shared_ptr<const platform::Image> RemoteContent::Picture(const std::string& bytes, std::string& why) const {
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const std::optional<PictureHeader> header = InspectPicture(data, limits_, why);
    if (!header) return nullptr;
    std::optional<platform::Image> image = platform::DecodeImage(data, why);
    if (!image) return nullptr;
    // The limits were checked against the header's size, so they hold for the pixels only if both
    // sizes agree.
    if (image->width != header->width || image->height != header->height) {
        why = "the picture decoded to another size than its header gives";
        return nullptr;
    }
    return std::make_shared<const platform::Image>(std::move(*image));
}

void RemoteContent::Finished(int32_t index, std::shared_ptr<const platform::Image> pixels, const std::string& why) {
    const auto i = static_cast<std::size_t>(index - 1);
    // Counts a picture at its first outcome only, so a retry after a failure does not raise
    // ImagesProcessed again.
    if (!processed_[i]) {
        processed_[i] = true;
        ++ImagesProcessed;
    }
    if (!pixels) {
        states_[i] = State::Failed;
        platform::Log::Warning("[RemoteContent] Picture " + std::to_string(index) + " could not be loaded: " + why + ".");
        graphs_.RaiseEvent("TutorialNotReady", std::nullopt);
        return;
    }
    states_[i] = State::Loaded;
    ++ImageCount;
    platform::Ref<platform::Texture2D>* targets[] = {&texa, &texb, &texc, &texd, &texe, &texf};
    platform::Component* owner = link_.owner();
    if (owner) {
        auto* texture = owner->engine().AddAsset<platform::Texture2D>("RemoteContent/p" + std::to_string(index) + ".jpg");
        texture->SetPixels(std::move(pixels));
        *targets[i] = texture;
    }
    // Both counts must reach 6. Five loaded and one failed give 6 processed but 5 loaded, which is
    // not ready; once a retry loads the last one, ImageCount becomes 6 and this turns true.
    TutorialReady = ImagesProcessed == kPictures && ImageCount == kPictures;
}

}  // namespace murkhall::data
