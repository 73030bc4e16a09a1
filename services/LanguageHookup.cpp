/*
 * Passes the picked language and the refresh callbacks to the shared Languages instance on behalf
 * of the global object.
 */
#include "services/LanguageHookup.h"

#include <utility>

#include "foundation/Languages.h"
#include "platform/core/Component.h"

namespace nyxGame {

LanguageHookup::LanguageHookup(platform::Component& host) : host_(host) {}

// Reads selectedLang at the time of the call, so a later pick needs another call.
void LanguageHookup::ActivateSelected() { nyxCommon::Languages::Instance().SetActiveLanguage(selectedLang); }

void LanguageHookup::FollowLanguage(const char* name, std::function<void()> refresh) {
    nyxCommon::Languages::Instance().RegisterLanguageChangeListener(
        &host_, nyxCommon::BasicCallback(&host_, name, std::move(refresh)));
}

}  // namespace nyxGame
