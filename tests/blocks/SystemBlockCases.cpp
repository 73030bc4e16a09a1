// Rows of the block case table for the system blocks: messages, event
// return values, states, the self values, scene loads and quitting.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "blocks/SystemBlocks.h"
#include "foundation/nyxUtil.h"
#include "platform/content/Content.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

namespace fs = std::filesystem;

// A none value. Naming a field with it makes the field hold nothing, which is not the same as
// leaving the field out: SendMessage_nyxBlock without "target" reaches its own object, while kNone
// there gives Error.
const Variant kNone;

// What the listeners heard, "Object.Method[ argument]".
std::vector<std::string> heard;

// Attached to the objects a message should reach. Both receivers append to the one shared list, so
// a row can check who was called and in which order.
class Listener : public platform::Component {
    NYX_CLASS(Listener, platform::Component)
public:
    void Ping() { heard.push_back(owner()->name() + ".Ping"); }
    // A none argument is written as the word none, so a call that brought none differs from no
    // call at all. On "Obj" the argument 3 gives "Obj.Take 3".
    void Take(Variant v) { heard.push_back(owner()->name() + ".Take " + (v.IsNone() ? "none" : v.ToText())); }
};

// The blocks name a receiver by text, so both are registered with the class before the component
// goes on the object. AtFamily calls this twice in one row, so the registration has to stand being
// repeated.
void Listen(platform::SceneObject& o) {
    platform::Registry::Instance()
        .Class<Listener>("Test_Listener", "nyxCirq")
        .Receiver("Ping", &Listener::Ping)
        .Receiver("Take", &Listener::Take);
    o.AddComponent<Listener>();
}

// A row's last hook, since it needs f.cirq to exist. The list outlives a row, so it is emptied
// first; otherwise lines of an earlier row would reach Heard.
auto ListenOnOwnObject(BlockFixture& f, nyxBlock&) {
    heard.clear();
    Listen(*f.cirq->owner());
}
// Compares the whole list, so a missing, extra or misplaced call fails, and an empty list demands
// that nobody was called. The expected lines are copied into the closure because the row runs
// after the table is built.
auto Heard(std::vector<std::string> expected) {
    return [expected](BlockFixture&, nyxBlock&) { EXPECT_EQ(heard, expected); };
}

// "Parent" above "Child", both listening; the message block is aimed at one.
template <class B> auto AtFamily(bool atChild) {
    return [atChild](BlockFixture& f, nyxBlock& b) {
        heard.clear();
        platform::SceneObject* parent = f.TheEngine().CreateObject("Parent");
        platform::SceneObject* child = f.TheEngine().CreateObject("Child");
        // The message travels along this link, so it must exist before the block runs: from the
        // child up gives Child.Ping, Parent.Ping; from the parent down gives Parent.Take hi,
        // Child.Take hi.
        child->SetParent(parent);
        Listen(*parent);
        Listen(*child);
        auto* holder = f.Add<WorldObject_Value>();
        holder->value = atChild ? child : parent;
        // The cast is unchecked: B has to be the class named in the same row.
        static_cast<B&>(b).target = holder;
    };
}

template <class B> auto Level(std::string name) {
    return [name](BlockFixture&, nyxBlock& b) { static_cast<B&>(b).level->name = name; };
}

// A content folder with two scenes, read by a scene loader of the engine;
// removed when the tests end.
struct ContentDir {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path path = fs::temp_directory_path() / ("nyx-system-blocks-" + std::to_string(::getpid()));
    // The error_code form of remove_all is used because an exception leaving a destructor would
    // end the process.
    ~ContentDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void SceneContent(BlockFixture& f) {
    // Made on the first call and kept until the process exits, so later rows reuse the folder and
    // write the same files again.
    static ContentDir content;
    const fs::path& dir = content.path;
    fs::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before Open reads the folder.
    std::ofstream(dir / "content.json") << R"({"scenes": ["Boot.json", "Cave.json"]})";
    std::ofstream(dir / "Boot.json") << R"({"objects": []})";
    std::ofstream(dir / "Cave.json") << R"({"objects": [{"name": "CaveThing"}]})";
    auto& service = f.TheEngine().AddService<platform::Content>(f.TheEngine());
    std::string error;
    ASSERT_TRUE(service.Open(dir.string(), error)) << error;
    f.TheEngine().AddService<platform::SceneLoader>(f.TheEngine(), service);
    // The list of loading levels is reached without an engine, so names from an earlier row may
    // still be in it.
    nyxCommon::nyxUtil::loadingLevels().clear();
}

bool IsLoading(BlockFixture& f) {
    auto* is = f.Add<IsLoadingScene_nyxBlock>();
    return is->RunAndGetBool();
}

Variant ValueOf(nyxBlock& b) { return b.GetType().FindField("value")->get(b); }

// A row holds its name, the block class, the fields to set, the result, the value, the logged
// message, a first hook, a check after the run, and a hook for which the component already exists.
// Columns at the end may be left out. SetReturnUnsetIsNone stores 1 beforehand, so finding none
// proves that the block overwrote the old value.
NYX_BLOCK_CASES(System, {
    {"SendMessageToOwnObject", "nyxCirqKit.SendMessage_nyxBlock", {{"method", "Ping"}}, BlockReturn::OK, {}, {},
     nullptr, Heard({"Obj.Ping"}), ListenOnOwnObject},
    {"SendMessageWithParam", "nyxCirqKit.SendMessage_nyxBlock", {{"method", "Take"}, {"val", int32_t{3}}},
     BlockReturn::OK, {}, {}, nullptr, Heard({"Obj.Take 3"}), ListenOnOwnObject},
    {"SendMessageWithParamOfNone", "nyxCirqKit.SendMessage_nyxBlock", {{"method", "Take"}, {"val", kNone}},
     BlockReturn::OK, {}, {}, nullptr, Heard({"Obj.Take none"}), ListenOnOwnObject},
    {"SendMessageWithoutReceiver", "nyxCirqKit.SendMessage_nyxBlock", {{"method", "Nobody"}}, BlockReturn::OK, {}, {},
     nullptr, Heard({}), ListenOnOwnObject},
    {"SendMessageToNone", "nyxCirqKit.SendMessage_nyxBlock", {{"method", "Ping"}, {"target", kNone}},
     BlockReturn::Error, {}, Logged::Error("The Target is not a valid WorldObject.")},
    {"SendMessageWithoutMethod", "nyxCirqKit.SendMessage_nyxBlock", {{"method", ""}}, BlockReturn::Error, {},
     Logged::Error("Method Name must be set.")},
    {"SendMessageUpReachesTheAncestors", "nyxCirqKit.SendMessageUp_nyxBlock", {{"method", "Ping"}}, BlockReturn::OK,
     {}, {}, AtFamily<SendMessageUp_nyxBlock>(true), Heard({"Child.Ping", "Parent.Ping"})},
    {"BroadcastReachesTheDescendants", "nyxCirqKit.BroadcastMessage_nyxBlock", {{"method", "Take"}, {"val", "hi"}},
     BlockReturn::OK, {}, {}, AtFamily<BroadcastMessage_nyxBlock>(false), Heard({"Parent.Take hi", "Child.Take hi"})},

    {"GetReturnOfOwnEvent", "nyxCirqKit.EventReturnGet_nyxBlock", {}, BlockReturn::OK, int32_t{5}, {}, nullptr,
     nullptr, [](BlockFixture& f, nyxBlock&) { f.evt->returnValue = int32_t{5}; }},
    {"GetReturnOfNamedEvent", "nyxCirqKit.EventReturnGet_nyxBlock", {{"eventName", "Start"}}, BlockReturn::OK,
     std::string("done"), {}, nullptr, nullptr,
     [](BlockFixture& f, nyxBlock&) { f.cirq->GetEvent("Start")->returnValue = "done"; }},
    {"GetReturnOfEventNotInTheState", "nyxCirqKit.EventReturnGet_nyxBlock", {{"eventName", "Nope"}},
     BlockReturn::Error, {}, Logged::Error("The Event is invalid.")},
    {"GetReturnOfNoTarget", "nyxCirqKit.EventReturnGet_nyxBlock", {{"target", kNone}}, BlockReturn::Error, {},
     Logged::Error("The Target is invalid.")},
    {"SetReturn", "nyxCirqKit.EventReturnSet_nyxBlock", {{"val", int32_t{7}}}, BlockReturn::OK, {}, {}, nullptr,
     [](BlockFixture& f, nyxBlock&) { EXPECT_EQ(f.evt->returnValue, Variant(int32_t{7})); }},
    {"SetReturnUnsetIsNone", "nyxCirqKit.EventReturnSet_nyxBlock", {}, BlockReturn::OK, {}, {}, nullptr,
     [](BlockFixture& f, nyxBlock&) { EXPECT_TRUE(f.evt->returnValue.IsNone()); },
     [](BlockFixture& f, nyxBlock&) { f.evt->returnValue = int32_t{1}; }},
    {"GetState", "nyxCirqKit.GetState_nyxBlock", {}, BlockReturn::OK, std::string("Idle")},
    {"GetStateOfNoTarget", "nyxCirqKit.GetState_nyxBlock", {{"target", kNone}}, BlockReturn::Error, {},
     Logged::Error("The Target is invalid.")},

    {"SelfCirq", "nyxCirqKit.GetSelfCirq_Block", {}, BlockReturn::OK, {}, {}, nullptr,
     [](BlockFixture& f, nyxBlock& b) { EXPECT_EQ(ValueOf(b), Variant(static_cast<platform::Object*>(f.cirq))); }},
    {"SelfWorldObject", "nyxCirqKit.GetSelfWorldObject_Block", {}, BlockReturn::OK, {}, {}, nullptr,
     [](BlockFixture& f, nyxBlock& b) { EXPECT_EQ(ValueOf(b), Variant(f.cirq->owner())); }},

    {"LoadLevelStartsALoad", "nyxCirqKit.LoadLevel_nyxBlock", {}, BlockReturn::OK, {}, {},
     [](BlockFixture& f, nyxBlock& b) {
         SceneContent(f);
         Level<LoadLevel_nyxBlock>("Cave")(f, b);
     },
     [](BlockFixture& f, nyxBlock&) {
         EXPECT_TRUE(IsLoading(f));
         // This load is not run to its end, so its entry is taken out by hand for the rows that
         // follow.
         nyxCommon::nyxUtil::loadingLevels().clear();
     }},
    {"LoadLevelAdditiveIsLoadingUntilDone", "nyxCirqKit.LoadLevelAdd_nyxBlock", {}, BlockReturn::OK, {}, {},
     [](BlockFixture& f, nyxBlock& b) {
         SceneContent(f);
         Level<LoadLevelAdd_nyxBlock>("Cave")(f, b);
     },
     [](BlockFixture& f, nyxBlock&) {
         // Asked before the engine runs: the block only starts the load, and Run(1) is what
         // completes it.
         EXPECT_TRUE(IsLoading(f));
         f.TheEngine().Run(1);
         EXPECT_FALSE(IsLoading(f));
         EXPECT_NE(f.TheEngine().Find("CaveThing"), nullptr);
         // The old object is still there, which tells an additive load from one that replaces the
         // scene.
         EXPECT_NE(f.TheEngine().Find("Obj"), nullptr);
     }},
    // The loader reports a scene it cannot load; the block still answers OK.
    {"LoadLevelOfUnknownScene", "nyxCirqKit.LoadLevel_nyxBlock", {}, BlockReturn::OK, {},
     Logged::PlainError("The scene \"Nowhere\" cannot be loaded: it is not in the content's scene list."),
     [](BlockFixture& f, nyxBlock& b) {
         SceneContent(f);
         Level<LoadLevel_nyxBlock>("Nowhere")(f, b);
     },
     [](BlockFixture& f, nyxBlock&) { EXPECT_FALSE(IsLoading(f)); }},
    {"LoadLevelWithoutName", "nyxCirqKit.LoadLevel_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("Level Name must be set.")},
    {"LoadLevelAdditiveWithoutName", "nyxCirqKit.LoadLevelAdd_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("Level Name must be set.")},
    {"NotLoading", "nyxCirqKit.IsLoadingScene_nyxBlock", {}, BlockReturn::OK, false},

    {"ExitGameEndsTheChain", "nyxCirqKit.App_Exit_nyxBlock", {}, BlockReturn::Exit, {}, {}, nullptr,
     [](BlockFixture& f, nyxBlock&) { EXPECT_TRUE(f.TheEngine().quitRequested()); }},
});

}  // namespace
}  // namespace blocktest
