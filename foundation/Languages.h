#pragma once
// The process-wide active language: its strings table, the text of a string
// id, and the listeners told when the language changes. The languages asset
// and the tables are packaged resources under the content folder's
// "languages" folder (see LanguagesAsset.h for their form).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Callbacks.h"
#include "foundation/LanguagesAsset.h"
#include "platform/core/Object.h"

namespace nyxCommon {

class Languages {
public:
    // The single object; the first use loads the languages asset and the
    // default strings table.
    static Languages& Instance();

    // Loads the language's strings table ("default" in any letter case, or
    // empty: the default table) and tells the listeners. A table that cannot
    // be loaded is logged, the table in use stays, and the answer is false.
    bool SetActiveLanguage(std::string_view language);

    // Adds the callback unless an equal one (same owner and operation) is
    // listed. Listeners are told in registration order; one added while they
    // are being told waits for the next change. This form is for callbacks
    // that stay valid for the whole run.
    void RegisterLanguageChangeListener(BasicCallback callback);
    // The same, held only while the owner lives: once it is gone the
    // callback is skipped and dropped.
    void RegisterLanguageChangeListener(const platform::Object* owner, BasicCallback callback);
    void RegisterLanguageChangeListener(std::weak_ptr<const void> owner, BasicCallback callback);

    // True when no strings table is loaded.
    bool ActiveLanguageIsDefault() const { return !stringsAsset; }
    // True when the languages asset exists and lists a language.
    bool HasLanguagesDefined() const { return langAsset && !langAsset->languages.empty(); }
    // The languages asset's list itself; null without a languages asset.
    const std::vector<std::string>* DefinedLanguages() const { return langAsset ? &langAsset->languages : nullptr; }
    // The language whose table is in use; empty for the default table.
    const std::string& ActiveLanguage() const { return activeLanguage_; }

    // The text of the id in the active table; the empty text for an id of 0
    // or below, an id the table lacks, or no table. Callers then show their
    // authored wording.
    std::string GetString(int32_t id) const;

    // The content folder the resources are read from. Empty (the default):
    // the running engine's content folder, else the working folder.
    static void SetContentFolder(std::string folder);
    // The file a resource path ("languages", "strings", "French/strings") is read from.
    static std::string ResourceFile(std::string_view resource);
    // Drops the single object so that the next use loads again.
    static void ResetForTests();

    std::unique_ptr<LanguagesAsset> langAsset;
    std::unique_ptr<StringsAsset> stringsAsset;

private:
    struct Listener {
        BasicCallback callback;
        enum class Hold { Always, Object, Weak } hold = Hold::Always;
        platform::Ref<platform::Object> object;
        std::weak_ptr<const void> weak;
        bool Alive() const;
    };

    Languages();
    void Add(Listener listener);
    void NotifyListeners();

    std::vector<Listener> languageChangeListeners_;
    std::string activeLanguage_;
};

}  // namespace nyxCommon
