/*
 * Turns JSON that a test edits in memory into a running game. SetUp fills the settings, variables,
 * scenes and menu events, the test may change them, and Start compiles them into a scratch folder
 * and loads a scene, after which edits no longer have an effect. From then on Run fires a menu
 * event by name, Settle steps the frames a load needs, and MenuInt, MenuText and KeysUnder read
 * the outcome. The recording classes keep what they saw in static lists, because a scene change
 * destroys their objects, and SetUp empties those lists for the next test.
 */
#pragma once
// A game built from a content folder that the test writes: "00-bootstrap"
// with the global object, a menu scene and two level scenes, each with a
// "Menu" object whose readable program runs the load-save blocks by event
// name. The provider is a MemoryProvider named by the settings asset, so a
// test can read the whole store.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocks/BlockTypes.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxCirqGlobal.h"
#include "foundation/nyxReflectionUtil.h"
#include "foundation/nyxUtil.h"
#include "platform/content/Content.h"
#include "platform/content/SceneLoader.h"
#include "services/GameGlobal.h"
#include "services/IPersistable.h"
#include "services/PersistableObject.h"
#include "tests/services/ServicesTestUtil.h"
#include "tools/ProgramBuilder.h"

namespace servicestest {

using nlohmann::json;

// Object ids of the level scenes.
inline const std::string kCrateId = "11111111111111111111111111111111";
inline const std::string kBarrelId = "22222222222222222222222222222222";
inline const std::string kLampId = "33333333333333333333333333333333";

// With no fields given the block gets an empty object, which is how a test leaves a required field
// unset.
inline json Block(const std::string& cls, json fields = json::object()) {
    return json{{"block", cls}, {"fields", std::move(fields)}};
}
// LS("SetSlot", {{"slot", 3}}) gives the block "nyxGame.LoadSave_SetSlot_nyxBlock" with its slot
// field at 3.
inline json LS(const std::string& name, json fields = json::object()) {
    return Block("nyxGame.LoadSave_" + name + "_nyxBlock", std::move(fields));
}
// Sets a local variable of the menu to what a value block gives.
inline json Keep(const std::string& var, json valueBlock) {
    // The value block is nested and not run beforehand, so it is evaluated when the event runs and
    // shows the state at that moment. MenuVar reads the variable afterwards.
    return Block("nyxCirqKit.SetLocalVar_nyxBlock", {{"varName", var}, {"toValue", std::move(valueBlock)}});
}
// The default class is an event run by name; Persistable passes the load and save event classes
// instead.
inline json Event(const std::string& name, json blocks, const std::string& cls = "nyxCirqKit.CustomEvent") {
    return json{{"event", cls}, {"name", name}, {"blocks", std::move(blocks)}};
}

// Registered as a create-load class: recreated objects are recorded.
class RecreatedItem : public platform::Reflected, public nyxGame::IPersistableCreateLoad {
    NYX_CLASS(RecreatedItem, platform::Reflected)
public:
    // A static inside the function, so the one list is created on first use and shared by all
    // files that include this header.
    static std::vector<std::string>& made() {
        static std::vector<std::string> m;
        return m;
    }
    // Static, because at this point no object exists yet: the key is all a class gets to recreate
    // one from.
    static void LoadCreate(std::string key) { made().push_back(std::move(key)); }
};

// Has a static LoadCreate too, but is no create-load class: never called.
class NotAnItem : public platform::Reflected {
    NYX_CLASS(NotAnItem, platform::Reflected)
public:
    // Writes into RecreatedItem's list with a prefix, so a test that checks that list also notices
    // a call that should not happen.
    static void LoadCreate(std::string key) { RecreatedItem::made().push_back("NotAnItem:" + key); }
};

// Registers a load listener when it is created, as a manager of a scene does.
class LateLoadListener : public platform::Component {
    NYX_CLASS(LateLoadListener, platform::Component)
public:
    // (which listener, profile, slot); listeners are numbered from 1 as made.
    static std::vector<std::tuple<int, int32_t, int32_t>>& told() {
        static std::vector<std::tuple<int, int32_t, int32_t>> t;
        return t;
    }
    // Counts the listeners made since SetUp. Serials start at 1, so a 0 in told() would mean a
    // listener heard something before it got its number.
    static inline int made = 0;
    int serial = 0;
    // Builds a new callback on each call. Registering and removing therefore pass two separate
    // objects that share just the owner and the name "Load", and both calls must go on using the
    // same ones.
    nyxCommon::GeneralCallback Listener() {
        return nyxCommon::GeneralCallback(this, "Load",
                                          [this](const platform::Variant&, const nyxCommon::CallbackArgs& a) {
                                              // Argument 0 is the profile and argument 1 the slot;
                                              // both have to hold an int32_t, as the pointers from
                                              // Get are used directly.
                                              told().emplace_back(serial, *a.at(0).Get<int32_t>(),
                                                                  *a.at(1).Get<int32_t>());
                                          });
    }
    void OnCreated() override {
        // Must come before the registration: during a restore a listener is told at once on
        // registering, and the entry would otherwise carry serial 0.
        serial = ++made;
        nyxGame::GameGlobal::RegisterLoadSaveListener(nullptr, Listener(), nullptr, nullptr);
    }
    // Takes the callback back, since it holds a pointer to this component, which is about to go
    // away.
    void OnRemoved() override { nyxGame::GameGlobal::RemoveLoadSaveListener(nullptr, Listener(), nullptr, nullptr); }
};

// A component saved and loaded by its object's PersistableObject.
class PersistedPart : public platform::Component, public nyxGame::IPersistable {
    NYX_CLASS(PersistedPart, platform::Component)
public:
    int32_t charge = 0;
    // The suffix keeps the value under its object's key but apart from the object's own entries:
    // key "x" is stored as "x.part".
    void Save(std::string_view key) override { nyxGame::GameGlobal::SetIntKey(std::string(key) + ".part", charge); }
    void Load(std::string_view key) override {
        // The present charge is the default, so an object without saved data keeps its value
        // instead of dropping to 0.
        charge = nyxGame::GameGlobal::GetIntKey(std::string(key) + ".part", charge);
    }
    void DeleteSaveData(std::string_view key) override {
        nyxGame::GameGlobal::DeleteKey(std::string(key) + ".part");
    }
    // Just records the call; Save and Load do not look at the flag.
    void DisablePersistence() override { disabled = true; }
    bool disabled = false;
};

inline void RegisterSessionTestTypes() {
    RegisterServicesTestTypes();
    platform::Registry& r = platform::Registry::Instance();
    // The menus and levels keep their values with the block library's setters.
    nyxCirqKit::registerBlockTypes(r);
    // Naming the interface here is what makes this a create-load class to the reflection; the C++
    // base class alone is not visible at run time.
    r.Class<RecreatedItem>("ServicesTest.RecreatedItem", "ServicesTest")
        .Implements<nyxGame::IPersistableCreateLoad>()
        .Method("LoadCreate", &RecreatedItem::LoadCreate);
    // The method is registered but the interface left out, so a refusal must come from the
    // interface check and not from a missing method.
    r.Class<NotAnItem>("ServicesTest.NotAnItem", "ServicesTest").Method("LoadCreate", &NotAnItem::LoadCreate);
    r.Class<LateLoadListener>("ServicesTest.LateLoadListener", "ServicesTest");
    r.Class<PersistedPart>("ServicesTest.PersistedPart", "ServicesTest")
        .Implements<nyxGame::IPersistable>()
        .Field("charge", &PersistedPart::charge);
    // Comes last, so that no lookup cached before these registrations is used after them.
    nyxCommon::nyxReflectionUtil::ClearCacheForTests();
}

class SessionFixture : public testsupport::EngineFixture {
protected:
    // The types come first, since Start needs them to build the scenes. The statics outlive a
    // single test and would otherwise carry its records and serials into the next.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterSessionTestTypes();
        RecreatedItem::made().clear();
        LateLoadListener::told().clear();
        LateLoadListener::made = 0;
        // Names the blueprint "Provider", which Start writes with a MemoryProvider on it. A test
        // picks another provider by replacing this entry before Start.
        settings = {{"loadSaveProviderFab", {{"blueprint", "Provider"}}}};
        // One variable that persists and one that does not, so a test can tell what a save takes
        // along from what it leaves out.
        globalVars = json::array({{{"name", "gold"}, {"type", "Int"}, {"intValue", 0}, {"persist", true}},
                                  {{"name", "mood"}, {"type", "Int"}, {"intValue", 0}, {"persist", false}}});
        menuEvents = DefaultMenuEvents();
        // Empty on purpose: Start adds the Menu object to this scene as to the levels.
        scenes["01-menu"] = json::array();
        // The crate has the optional persist fields switched on and carries a program; the barrel
        // has neither, for comparison within one scene.
        scenes["02-level"] = json::array({Persistable("Crate", kCrateId,
                                                      {{"persistRotation", true},
                                                       {"persistScale", true},
                                                       {"persistActiveState", true}},
                                                      true),
                                          Persistable("Barrel", kBarrelId, json::object(), false)});
        scenes["03-other"] = json::array({Persistable("Lamp", kLampId, json::object(), false)});
    }
    void TearDown() override {
        // Destroys the engine while the scratch folder still exists, as dir goes only with the
        // fixture. The content and loader pointers must not be used after this.
        engine.reset();
        EngineFixture::TearDown();
    }

    // A persistable object; with `scripted` it carries a persistent local
    // variable "coins" and records its load and save events.
    static json Persistable(const std::string& name, const std::string& id, json fields, bool scripted) {
        // fields is a parameter taken by value, so adding the id does not change the caller's
        // object. The fixed id lets saved data find the same object again after its scene is
        // reloaded.
        fields["id"] = {{"savedIdent", id}};
        json comps = json::array({{{"type", "nyxGame.PersistableObject"}, {"fields", fields}}});
        if (scripted) {
            // The two events leave a mark in local variables, afterLoad and afterSave, which a
            // test can read from the object's program through CirqOf.
            json program = json::array(
                {{{"state", "Main"},
                  {"events",
                   json::array({Event("Loaded", json::array({Block("nyxCirqKit.SetLocalVar_nyxBlock",
                                                                   {{"varName", "afterLoad"}, {"toValue", true}})}),
                                      "nyxGame.OnAfterLoadEvent"),
                                Event("Saved", json::array({Block("nyxCirqKit.SetLocalVar_nyxBlock",
                                                                  {{"varName", "afterSave"}, {"toValue", true}})}),
                                      "nyxGame.OnAfterSaveEvent")})}}});
            comps.push_back({{"type", "nyxCirqKit.nyxCirq"},
                             {"fields",
                              {{"uniqueIdOnObject", 0},
                               {"vars", json::array({{{"name", "coins"}, {"type", "Int"}, {"intValue", 0},
                                                      {"persist", true}}})},
                               {"program", program}}}});
        }
        return json{{"name", name}, {"components", comps}};
    }

    static json DefaultMenuEvents() {
        json events = json::array();
        auto add = [&](const std::string& name, json blocks) { events.push_back(Event(name, std::move(blocks))); };
        // Numbered events exist for 0 to 7; n = 5 gives "Save5", "Load5", "SlotDT5" and so on. Any
        // other number needs an event that the test adds to menuEvents before Start.
        for (int n = 0; n < 8; ++n) {
            const std::string s = std::to_string(n);
            add("Save" + s, json::array({LS("SaveGame", {{"slot", n}})}));
            add("Load" + s, json::array({LS("LoadGame", {{"slot", n}})}));
            add("SetSlot" + s, json::array({LS("SetSlot", {{"slot", n}})}));
            add("DeleteSlot" + s, json::array({LS("DeleteSlot", {{"slot", n}})}));
            add("ProfileIdx" + s, json::array({LS("SetProfileIndex", {{"index", n}})}));
            add("DeleteProfile" + s, json::array({LS("DeleteProfile", {{"slot", n}})}));
            add("Name" + s, json::array({Keep("name", LS("GetProfileName", {{"index", n}}))}));
            add("SlotNumber" + s, json::array({Keep("slotNumber", LS("GetSlotNumber", {{"slotIndex", n}}))}));
            add("SlotDT" + s, json::array({Keep("dt", LS("GetSlotDT", {{"slot", n}}))}));
        }
        for (const char* name : {"Alice", "Bob", "Carol", "Dan", "Eve"}) {
            add(std::string("Profile") + name, json::array({LS("SetProfileName", {{"name", name}})}));
        }
        // The name field is set but empty. That is a different case from a field left out, which
        // is reported when the block is created, before any run.
        add("ProfileEmpty", json::array({LS("SetProfileName", {{"name", ""}})}));
        // These leave the slot field out: "Save" writes to whichever slot is active, and with -1
        // active it saves nothing.
        add("Save", json::array({LS("SaveGame")}));
        add("Load", json::array({LS("LoadGame")}));
        add("DeleteSlot", json::array({LS("DeleteSlot")}));
        add("DeleteAll", json::array({LS("DeleteAll")}));
        add("ResetLastLoad", json::array({LS("ResetLastLoad")}));
        add("SlotDT", json::array({Keep("dt", LS("GetSlotDT"))}));
        // Fetches both counts in one run. MenuInt shows the values of the last run, so "Count" has
        // to run again after each change.
        add("Count", json::array({Keep("profileCount", LS("GetProfileCount")), Keep("slotCount", LS("GetSlotCount"))}));
        return events;
    }

    // Log messages name a block's place by object, state and event, hence
    // "[Menu/Menu/SlotNumber7]" for the event "SlotNumber7".
    json MenuObject() const {
        json program = json::array({{{"state", "Menu"}, {"events", menuEvents}}});
        return json{{"name", "Menu"},
                    {"components", json::array({{{"type", "nyxCirqKit.nyxCirq"},
                                                 {"fields", {{"uniqueIdOnObject", 0}, {"program", program}}}}})}};
    }

    // Compiles the readable programs in the JSON before storing it. A compile error fails the test
    // but does not end it, and the file is written all the same.
    void Write(const std::string& rel, const json& j) {
        const std::filesystem::path path = std::filesystem::path(dir.path()) / rel;
        std::filesystem::create_directories(path.parent_path());
        nyxtools::BuildReport report;
        const json compiled = nyxtools::CompileContent(j, rel, report);
        for (const auto& e : report.errors) ADD_FAILURE() << e;
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before Start opens the content.
        std::ofstream(path) << compiled.dump(1, '\t');
    }

    // Writes the content, opens it and loads scene 0, or with `direct` the
    // scene of that index as a directly started scene.
    void Start(int direct = -1) {
        json bootstrap = {{"name", "00-bootstrap"},
                          {"objects",
                           json::array({{{"name", "nyxGame Global"},
                                         {"components",
                                          json::array({{{"type", "nyxGame.GameGlobal"},
                                                        {"fields",
                                                         {{"cirqGlobalFab", {{"blueprint", "nyxCirqGlobal"}}},
                                                          {"uiManagerFab", {{"blueprint", "IMMUI"}}},
                                                          {"dataAsset", {{"asset", "GlobalSettings"}}}}}}})}}})}};
        Write("scenes/00-bootstrap.json", bootstrap);
        std::vector<std::string> sceneFiles = {"scenes/00-bootstrap.json"};
        // The map's name order decides the scene indices: 01-menu is 1, 02-level 2 and 03-other 3.
        // An added scene that sorts between them moves the later ones up by one.
        for (auto& [name, objects] : scenes) {
            json all = objects;
            // Added to a copy, so the test's own JSON stays as it was. Every scene needs a Menu,
            // or Run would find no program after a change of scene.
            all.push_back(MenuObject());
            Write("scenes/" + name + ".json", {{"name", name}, {"objects", all}});
            sceneFiles.push_back("scenes/" + name + ".json");
        }
        Write("blueprints/nyxCirqGlobal.json",
              {{"name", "nyxCirqGlobal"},
               {"components", json::array({{{"type", "nyxCirqKit.nyxCirqGlobal"}, {"fields", {{"vars", globalVars}}}}})}});
        Write("blueprints/IMMUI.json",
              {{"name", "IMMUI"}, {"components", json::array({{{"type", "nyxGame.GUIManager"}}})}});
        Write("blueprints/Provider.json",
              {{"name", "Provider"}, {"components", json::array({{{"type", "ServicesTest.MemoryProvider"}}})}});
        // Written after the built-in blueprints, so an entry with the name of one of them
        // overwrites its file.
        for (auto& [name, objects] : blueprints) Write("blueprints/" + name + ".json", objects);
        Write("assets/GlobalSettings.json", {{"type", "nyxGame.DataAsset"}, {"name", "GlobalSettings"}, {"fields", settings}});
        json bps = json::array({"blueprints/nyxCirqGlobal.json", "blueprints/IMMUI.json", "blueprints/Provider.json"});
        for (auto& [name, objects] : blueprints) bps.push_back("blueprints/" + name + ".json");
        std::ofstream(std::filesystem::path(dir.path()) / "content.json")
            << json{{"scenes", sceneFiles}, {"assets", json::array({"assets/GlobalSettings.json"})}, {"blueprints", bps}}
                   .dump(1, '\t');

        content = &engine->AddService<platform::Content>(*engine);
        std::string error;
        // A failed assertion leaves Start only; the test body goes on after the call.
        ASSERT_TRUE(content->Open(dir.path(), error)) << error;
        loader = &engine->AddService<platform::SceneLoader>(*engine, *content);
        ASSERT_TRUE(loader->LoadScene(direct < 0 ? 0 : direct));
        // The bootstrap steps through its (here empty) start-up screens first.
        for (int i = 0; i < 50 && engine->Find("Bootstrap", true); ++i) Frames(1);
        Settle();
    }

    // Frames until no scene load is pending and no restore runs, then the
    // frames the new objects need to start and load.
    void Settle() {
        // At most 50 frames, then it returns without a failure even if a load is still pending;
        // the caller's own checks have to show that.
        for (int i = 0; i < 50; ++i) {
            // The global object may be absent, for instance after a quit; then only the pending
            // scene load counts.
            nyxGame::GameGlobal* g = nyxGame::GameGlobal::Instance.Get();
            if (!nyxCommon::nyxUtil::isLoadingLevel() && !(g && g->isSessionRestore)) break;
            Frames(1);
        }
        Frames(3);
    }
    // Changes the scene directly and not through a saved session, so no restore runs and load
    // listeners hear nothing.
    void Go(int scene) {
        nyxCommon::nyxUtil::LoadLevel(scene);
        Settle();
    }

    // Valid only while the global object exists, that is after Start and before the engine quits.
    nyxGame::GameGlobal& Global() { return *nyxGame::GameGlobal::Instance.Get(); }
    // The provider must be a MemoryProvider or derive from it, as the result of the cast is used
    // unchecked.
    MemoryProvider& Store() { return *dynamic_cast<MemoryProvider*>(Global().loadSaveProvider.Get()); }
    nyxCirqKit::nyxCirq* CirqOf(const std::string& object) {
        platform::SceneObject* o = engine->Find(object, true);
        return o ? o->GetComponent<nyxCirqKit::nyxCirq>() : nullptr;
    }
    // Looks the object up anew on each call. A scene load replaces the objects, so a pointer kept
    // from before it must not be used afterwards.
    platform::SceneObject* Object(const std::string& name) { return engine->Find(name, true); }
    // Runs the event at once, without stepping a frame. An event that starts a load needs Settle
    // before its result is read. A missing event fails the test, but the assertion ends just this
    // method.
    void Run(const std::string& event) {
        nyxCirqKit::nyxCirq* menu = CirqOf("Menu");
        ASSERT_NE(menu, nullptr);
        nyxCirqKit::nyxEvent* e = menu->GetEvent(event);
        ASSERT_NE(e, nullptr) << event;
        menu->RunEvent(e);
    }
    platform::Variant MenuVar(const std::string& name) { return CirqOf("Menu")->GetLocalVarValue(name); }
    int32_t MenuInt(const std::string& name) {
        // Kept in a local, because Get returns a pointer into the variant and would dangle on a
        // temporary.
        const platform::Variant value = MenuVar(name);
        const int32_t* v = value.Get<int32_t>();
        // -999 stands for a variable that holds no int. It is kept apart from -1, which the blocks
        // give as a real answer.
        return v ? *v : -999;
    }
    std::string MenuText(const std::string& name) {
        const platform::Variant value = MenuVar(name);
        const std::string* v = value.Get<std::string>();
        // Tells a variable without a text from one that holds an empty text.
        return v ? *v : "<none>";
    }
    // The store's keys that begin with the prefix.
    std::vector<std::string> KeysUnder(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& [k, v] : Store().texts) {
            // Matches at position 0 only: "1." finds "1.2.hp" but not "0.1.dt". End a prefix with
            // its dot where a longer number could follow, as "profile.1" would also match
            // "profile.10".
            if (k.rfind(prefix, 0) == 0) out.push_back(k);
        }
        return out;
    }

    // Removed with the fixture, so each test starts from an empty folder of its own.
    TempDir dir;
    json settings;
    json globalVars;
    json menuEvents;
    std::map<std::string, json> scenes;      // by scene name; 01..03 follow 00-bootstrap in name order
    std::map<std::string, json> blueprints;  // extra blueprints by file name
    // Set by Start and null before it, like the loader.
    platform::Content* content = nullptr;
    platform::SceneLoader* loader = nullptr;
};

}  // namespace servicestest
