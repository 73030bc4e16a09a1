/*
 * Wires the services of one bundle together and finds the bundle of the current run.
 */
#include "services/GameServices.h"

#include "services/GameRun.h"

namespace nyxGame {

// Members are constructed in the header's declaration order, so location, keys, sessions, audio
// and display must stay declared ahead of profiles, which takes them.
GameServices::GameServices(platform::Component& host, const GlobalFields& fields)
    : keys(location),
      sessions(host, location, keys),
      audio(host, fields.dataAsset, location),
      display(host, location),
      profiles(host, location, keys, sessions, audio, display),
      languages(host),
      screens(host, languages, fields.splashAsset, fields.langScrAsset, fields.loadScrAsset, fields.custScrAsset),
      input(host, fields.inputAsset),
      startup(host, fields.dataAsset) {}

GameServices* GameServices::Active() {
    const GameRun* run = GameRun::Current();
    return run ? run->services() : nullptr;
}

}  // namespace nyxGame
