#pragma once
// The global object's hook into the active language: the language picked on
// the language screen, made active when the screens of the game are loaded,
// and the refreshes that follow every later change of language.

#include <functional>
#include <string>

namespace platform {
class Component;
}

namespace nyxGame {

class LanguageHookup {
public:
    // The listeners are held by the global object: they stop once it is gone.
    explicit LanguageHookup(platform::Component& host);

    std::string selectedLang;  // empty: the default language

    // Makes the picked language (none: the default) active.
    void ActivateSelected();
    // Runs the refresh after every change of language from now on; a second
    // request under the same name is the same listener.
    void FollowLanguage(const char* name, std::function<void()> refresh);

private:
    platform::Component& host_;
};

}  // namespace nyxGame
