#include "foundation/Languages.h"

#include <exception>
#include <filesystem>

#include "platform/content/Content.h"
#include "platform/content/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"

namespace nyxCommon {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<Languages>& single() {
    static std::unique_ptr<Languages> instance;
    return instance;
}

std::string& contentFolder() {
    static std::string folder;
    return folder;
}

void Report(const std::string& problem) { platform::Log::Error("[Languages] " + problem); }

// A language name becomes one folder name of the resource path; anything that
// would step out of the languages folder is refused.
bool IsFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

// The table of a resource path, or null with every problem in the log.
std::unique_ptr<StringsAsset> LoadStrings(std::string_view resource) {
    const std::string path = Languages::ResourceFile(resource);
    std::string text, error;
    if (!platform::ReadTextFile(path, text, error)) {
        Report(error);
        return nullptr;
    }
    std::vector<std::string> problems;
    auto table = ReadStringsAsset(text, path, problems);
    for (const std::string& p : problems) Report(p);
    return table;
}

}  // namespace

Languages& Languages::Instance() {
    auto& instance = single();
    if (!instance) {
        instance.reset(new Languages());
        // Activated only once the object is in place, so that a listener or a
        // log sink that asks for the instance finds it.
        instance->SetActiveLanguage({});
    }
    return *instance;
}

Languages::Languages() {
    // A game without translations has no languages asset: that is no problem
    // worth a message. One that exists but cannot be read is.
    const std::string path = ResourceFile("languages");
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::string text, error;
    if (!platform::ReadTextFile(path, text, error)) {
        Report(error);
        return;
    }
    std::vector<std::string> problems;
    langAsset = ReadLanguagesAsset(text, path, problems);
    for (const std::string& p : problems) Report(p);
}

void Languages::SetContentFolder(std::string folder) { contentFolder() = std::move(folder); }

std::string Languages::ResourceFile(std::string_view resource) {
    fs::path root = contentFolder();
    if (root.empty()) {
        if (platform::Engine* engine = platform::Engine::Current()) {
            if (auto* content = engine->GetService<platform::Content>()) root = content->dir();
        }
    }
    return (root / "languages" / (std::string(resource) + ".json")).string();
}

void Languages::ResetForTests() { single().reset(); }

bool Languages::SetActiveLanguage(std::string_view language) {
    std::string name(language);
    if (platform::ToLowerInvariant(name) == "default") name.clear();

    std::unique_ptr<StringsAsset> table;
    if (name.empty()) {
        table = LoadStrings("strings");
        if (!table) platform::Log::Error("Failed to load asset for language : [Default]");
    } else {
        if (IsFolderName(name)) {
            table = LoadStrings(name + "/strings");
        } else {
            Report("\"" + name + "\" cannot name a language folder");
        }
        if (!table) platform::Log::Error("Failed to load asset for Language: [" + name + "]");
    }

    // A failed switch keeps the table in use: the screen keeps a language it
    // can show rather than falling back to authored wording everywhere.
    const bool loaded = table != nullptr;
    if (loaded) {
        stringsAsset = std::move(table);
        activeLanguage_ = std::move(name);
    }
    NotifyListeners();
    return loaded;
}

bool Languages::Listener::Alive() const {
    switch (hold) {
        case Hold::Always: return true;
        case Hold::Object: return static_cast<bool>(object);
        case Hold::Weak: return !weak.expired();
    }
    return false;
}

void Languages::Add(Listener listener) {
    if (!listener.callback || !listener.Alive()) return;
    // Entries of owners that are gone no longer count: a new owner at the
    // same address must still be able to register.
    std::erase_if(languageChangeListeners_, [](const Listener& l) { return !l.Alive(); });
    for (const Listener& l : languageChangeListeners_) {
        if (l.callback == listener.callback) return;
    }
    languageChangeListeners_.push_back(std::move(listener));
}

void Languages::RegisterLanguageChangeListener(BasicCallback callback) {
    Add(Listener{std::move(callback), Listener::Hold::Always, {}, {}});
}

void Languages::RegisterLanguageChangeListener(const platform::Object* owner, BasicCallback callback) {
    if (!owner) return;
    Add(Listener{std::move(callback), Listener::Hold::Object,
                 platform::Ref<platform::Object>(const_cast<platform::Object*>(owner)), {}});
}

void Languages::RegisterLanguageChangeListener(std::weak_ptr<const void> owner, BasicCallback callback) {
    Add(Listener{std::move(callback), Listener::Hold::Weak, {}, std::move(owner)});
}

void Languages::NotifyListeners() {
    if (languageChangeListeners_.empty()) return;
    // A snapshot: listeners that register others, or switch the language
    // again, do not disturb this round.
    const std::vector<Listener> snapshot = languageChangeListeners_;
    for (const Listener& l : snapshot) {
        if (!l.callback || !l.Alive()) continue;
        // A weakly held owner is kept alive while its callback runs.
        const std::shared_ptr<const void> keep = l.weak.lock();
        if (l.hold == Listener::Hold::Weak && !keep) continue;
        try {
            l.callback();
        } catch (const std::exception& e) {
            platform::Log::Exception(e.what());
        } catch (...) {
            platform::Log::Exception("A language-change listener failed.");
        }
    }
    std::erase_if(languageChangeListeners_, [](const Listener& l) { return !l.Alive(); });
}

std::string Languages::GetString(int32_t id) const {
    if (id <= 0 || !stringsAsset) return {};
    for (const LanguageStringPtr& s : stringsAsset->strings) {
        if (s && s->id == id) return s->str;
    }
    return {};
}

}  // namespace nyxCommon
