#pragma once
// The services of one global object, made together and wired to each other:
// where saved state goes, the key store, the sessions, the profiles, the
// sound, the screen settings, the screens, the language and input hook-ups
// and the start-up settings. The global object owns one bundle and its static
// functions act on it; a test can make a global object of its own (and with
// it a bundle) without anything to reset afterwards.

#include "services/AudioVolumes.h"
#include "services/DisplaySettings.h"
#include "services/GameScreens.h"
#include "services/InputHookup.h"
#include "services/LanguageHookup.h"
#include "services/SaveKeyStore.h"
#include "services/SaveLocation.h"
#include "services/SaveProfiles.h"
#include "services/SaveSessions.h"
#include "services/StartupSettings.h"

namespace nyxGame {

// The authored fields of the global object that the services act on.
struct GlobalFields {
    platform::Ref<platform::Asset>& inputAsset;
    platform::Ref<platform::Asset>& splashAsset;
    platform::Ref<platform::Asset>& langScrAsset;
    platform::Ref<platform::Asset>& loadScrAsset;
    platform::Ref<platform::Asset>& custScrAsset;
    platform::Ref<DataAsset>& dataAsset;
};

class GameServices {
public:
    // The host is the global object: it hosts the objects and routines the
    // services make and is the context of their log lines.
    GameServices(platform::Component& host, const GlobalFields& fields);
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The services of the current run's global object; none without one.
    static GameServices* Active();

    SaveLocation location;
    SaveKeyStore keys;
    SaveSessions sessions;
    AudioVolumes audio;
    DisplaySettings display;
    SaveProfiles profiles;
    LanguageHookup languages;
    GameScreens screens;
    InputHookup input;
    StartupSettings startup;
};

}  // namespace nyxGame
