/*
 * Follows a nyxDataObject from its description of a target to the provider component that serves
 * it. A reference first finds a scene object by name, tag, type or the active object, then the
 * named component on it, and passes its path along for get, set or callback. The probe provider
 * records what arrives, and the log shows at which of the two steps a request failed.
 */
#include <gtest/gtest.h>

#include "foundation/nyxDataObject.h"
#include "platform/core/SceneObject.h"
#include "tests/foundation/DataProviderProbe.h"
#include "tests/support/EngineFixture.h"

namespace foundationtest {
namespace {

using nyxCommon::nyxDataObject;
using platform::LogLevel;
using platform::Variant;
using Kind = nyxDataObject::TargetObjectType;

// Supplies one object, "Holder", that can be reached by name, by tag and by component type, and
// whose provider answers 42 for the path "gold".
class DataProviderTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProbes();
        holder = engine->CreateObject("Holder", scene);
        holder->SetTag("Keeper");
        provider = holder->AddComponent<ProbeProvider>();
        provider->Answer({"gold"}, int32_t{42});
    }
    void TearDown() override {
        // activeGO is static and outlives the test, so it is cleared before the fixture tears down
        // the scene that its object belongs to.
        nyxDataObject::activeGO = nullptr;
        EngineFixture::TearDown();
    }

    // Starts from a complete ProbeRef and replaces only the way the target is found; the component
    // name and path stay valid.
    nyxCommon::nyxDataObjectPtr Ref(Kind kind, std::string data) {
        auto d = ProbeRef("", {"gold"});
        d->targetObjType = kind;
        d->targetObjTypeData = std::move(data);
        return d;
    }

    platform::SceneObject* holder = nullptr;
    ProbeProvider* provider = nullptr;
};

TEST_F(DataProviderTest, EveryTargetKindReachesTheProvider) {
    nyxDataObject::activeGO = holder;
    const struct {
        Kind kind;
        const char* data;
    } cases[] = {{Kind::Name, "Holder"}, {Kind::Tag, "Keeper"}, {Kind::Type, "ProbeProvider"}, {Kind::Active, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        auto d = Ref(c.kind, c.data);
        EXPECT_EQ(d->GetValue(), Variant(int32_t{42}));
        d->SetValue(std::string("x"));
        d->Callback();
    }
    // One request of each sort per target kind, so none is lost or sent twice.
    EXPECT_EQ(provider->gets.size(), 4u);
    EXPECT_EQ(provider->sets.size(), 4u);
    EXPECT_EQ(provider->callbacks.size(), 4u);
    EXPECT_EQ(provider->sets.back().first, Path{"gold"});
    EXPECT_EQ(provider->sets.back().second, Variant(std::string("x")));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

// Both references carry data that would find the holder. Only the cleared provider name or the
// None kind stops them, and that counts as not set up rather than as an error.
TEST_F(DataProviderTest, UnsetOrNoneReferenceDoesNothingSilently) {
    auto unset = Ref(Kind::Name, "Holder");
    unset->dataProviderName.clear();
    auto none = Ref(Kind::None, "Holder");
    for (const auto& d : {unset, none}) {
        EXPECT_TRUE(d->GetValue().IsNone());
        d->SetValue(int32_t{1});
        d->Callback();
    }
    EXPECT_TRUE(provider->gets.empty());
    EXPECT_TRUE(provider->sets.empty());
    EXPECT_TRUE(provider->callbacks.empty());
    EXPECT_TRUE(log->Entries().empty());
}

// The get message puts the target in brackets, while set and callback share a text without them.
// The Active case fails because activeGO is null in this test.
TEST_F(DataProviderTest, ObjectNotFoundIsLoggedPerRequest) {
    const struct {
        Kind kind;
        const char* data;
        const char* getText;
        const char* setText;
    } cases[] = {
        {Kind::Name, "Nobody", "Could not find object [Name :: Nobody]", "Could not find object Name :: Nobody"},
        {Kind::Tag, "Lost", "Could not find object [Tag :: Lost]", "Could not find object Tag :: Lost"},
        {Kind::Type, "NoSuchType", "Could not find object [Type :: NoSuchType]", "Could not find object Type :: NoSuchType"},
        // A registered type that no loaded object has.
        {Kind::Type, "ProbePlain", "Could not find object [Type :: ProbePlain]", "Could not find object Type :: ProbePlain"},
        {Kind::Active, "", "Could not find object [Active :: ]", "Could not find object Active :: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.getText);
        log->Clear();
        auto d = Ref(c.kind, c.data);
        EXPECT_TRUE(d->GetValue().IsNone());
        d->SetValue(int32_t{1});
        d->Callback();
        // Comparing the full list fixes the order too: one error for each of the three requests,
        // with nothing remembered from the failure before.
        EXPECT_EQ(log->Messages(LogLevel::Error),
                  (std::vector<std::string>{c.getText, c.setText, c.setText}));
    }
    EXPECT_TRUE(provider->gets.empty());
}

TEST_F(DataProviderTest, InactiveOrDestroyedTargetsAreNotFound) {
    holder->SetActive(false);
    EXPECT_TRUE(Ref(Kind::Name, "Holder")->GetValue().IsNone());
    EXPECT_TRUE(Ref(Kind::Type, "ProbeProvider")->GetValue().IsNone());
    // Active again, so that destroying the object is the only reason for the failure below.
    holder->SetActive(true);

    nyxDataObject::activeGO = holder;
    // activeGO was set to this object and isn't cleared by the test; the lookup must still report
    // that nothing was found.
    engine->DestroyNow(holder);
    log->Clear();
    EXPECT_TRUE(Ref(Kind::Active, "")->GetValue().IsNone());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Could not find object [Active :: ]"));
}

// Here the object is found but the component step fails, for different reasons: ProbePlain is
// present but is no provider, ProbeProvider is a provider but not on this object, and NoSuchType
// isn't a known type. The message is the same.
TEST_F(DataProviderTest, ObjectWithoutProviderComponent) {
    platform::SceneObject* other = engine->CreateObject("Other", scene);
    other->AddComponent<ProbePlain>();
    for (const char* component : {"ProbePlain", "ProbeProvider", "NoSuchType", ""}) {
        SCOPED_TRACE(component);
        log->Clear();
        auto d = Ref(Kind::Name, "Other");
        d->componentName = component;
        EXPECT_TRUE(d->GetValue().IsNone());
        EXPECT_EQ(log->Messages(LogLevel::Error),
                  std::vector<std::string>{"The specified object [Other :: " + std::string(component) +
                                           "] does not implement nyxDataProviderInterface."});
        d->SetValue(int32_t{1});
        d->Callback();
        // The log isn't cleared after GetValue, so the single entry is the error from that call.
        EXPECT_EQ(log->Entries().size(), 1u) << "set and callback stay silent";
    }
}

// The extra texts go after the reference's own path for that one call. A null pointer and an empty
// list both send the path unchanged.
TEST_F(DataProviderTest, CallbackAppendsExtraTexts) {
    auto d = ProbeRef("Holder", {"quest", "7"});
    d->Callback();
    const std::vector<std::string> extra{"reward", "gold"};
    d->Callback(&extra);
    const std::vector<std::string> empty;
    d->Callback(&empty);
    ASSERT_EQ(provider->callbacks.size(), 3u);
    EXPECT_EQ(provider->callbacks[0], (Path{"quest", "7"}));
    EXPECT_EQ(provider->callbacks[1], (Path{"quest", "7", "reward", "gold"}));
    EXPECT_EQ(provider->callbacks[2], (Path{"quest", "7"}));
    EXPECT_EQ(d->nfo, (Path{"quest", "7"})) << "the reference's own path is untouched";
}

TEST_F(DataProviderTest, TypeKindCachesOnlyAFoundType) {
    auto d = Ref(Kind::Type, "LateProvider");
    EXPECT_TRUE(d->GetValue().IsNone());
    EXPECT_EQ(d->findType, nullptr) << "a miss is asked again";

    // The earlier miss left findType null, so the new text is looked up.
    d->targetObjTypeData = "ProbeProvider";
    EXPECT_EQ(d->GetValue(), Variant(int32_t{42}));
    EXPECT_EQ(d->findType, &ProbeProvider::StaticType());

    // Once found the type is not asked again, whatever the text says now.
    d->targetObjTypeData = "NoSuchType";
    EXPECT_EQ(d->GetValue(), Variant(int32_t{42}));

    // The copy starts without the found type and has to look up the current text, "NoSuchType". It
    // finds nothing, although the original still answers.
    auto copy = d->Copy();
    EXPECT_EQ(copy->findType, nullptr);
    EXPECT_TRUE(copy->GetValue().IsNone());
}

// The path must be a separate list, since appending to the copy's path may not reach the original.
TEST_F(DataProviderTest, CopyHasItsOwnPath) {
    auto d = ProbeRef("Holder", {"a", "b"});
    d->targetObjType = Kind::Tag;
    auto copy = d->Copy();
    EXPECT_NE(copy, d);
    EXPECT_EQ(copy->dataProviderName, d->dataProviderName);
    EXPECT_EQ(copy->targetObjType, Kind::Tag);
    EXPECT_EQ(copy->targetObjTypeData, "Holder");
    EXPECT_EQ(copy->componentName, "ProbeProvider");
    copy->nfo.push_back("c");
    EXPECT_EQ(d->nfo, (Path{"a", "b"}));
}

}  // namespace
}  // namespace foundationtest
