/*
 * Checks the web client from form encoding and address rules up to real exchanges with a game
 * server on the local machine. Tests that pass a ScriptedWebBackend get prepared replies; the
 * others let the service talk to the local server. A request is handed back at once and is
 * normally finished by stepping the engine, so tests step before they read its result, while a
 * refused address is finished on return. The last test runs its own server over https with a
 * certificate made at start.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/net/WebRequests.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalGameServer.h"

using platform::ScriptedWebBackend;
using platform::WebForm;
using platform::WebRequests;
using platform::WebResult;

namespace {

platform::WebSettings At(std::string baseUrl) {
    platform::WebSettings s;
    s.baseUrl = std::move(baseUrl);
    return s;
}

// Space becomes a plus sign, so a real plus has to be written as %2B to stay distinct. Other bytes
// outside the unreserved set are escaped one by one: the two UTF-8 bytes of Ü give %C3%9C. An
// empty value keeps its name and equals sign.
TEST(WebForm, EncodesEveryByteThatIsNotUnreserved) {
    struct Case {
        const char* name;
        const char* value;
        const char* encoded;
    };
    const Case cases[] = {
        {"pna", "HERO ONE", "pna=HERO+ONE"},
        {"eis", "0|0|", "eis=0%7C0%7C"},
        {"dn", "a&b=c+d%", "dn=a%26b%3Dc%2Bd%25"},
        {"dm", "Ünï", "dm=%C3%9Cn%C3%AF"},
        {"x", "", "x="},
        {"ok", "A-z_0.9*", "ok=A-z_0.9*"},
    };
    for (const Case& c : cases) {
        WebForm f;
        f.Add(c.name, c.value);
        EXPECT_EQ(f.Encode(), c.encoded);
    }
    // Pairs are joined with an ampersand in the order they were added.
    WebForm two;
    two.Add("pid", "0");
    two.Add("chk", "1");
    EXPECT_EQ(two.Encode(), "pid=0&chk=1");
}

TEST(WebRequests, PlainHttpGoesOnlyToTheLoopbackAddress) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://game.example/indexs.php?op=1", true},
        {"http://127.0.0.1:8080/indexs.php", true},
        {"http://127.3.4.5/x", true},
        {"http://localhost:9/x", true},
        {"http://[::1]:9/x", true},
        {"http://game.example/x", false},
        {"http://127.0.0.1.game.example/x", false},
        {"http://127.0.0.1@game.example/x", false},
        {"http://127.0.0.256/x", false},
        {"http://10.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"https://", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WebRequests::IsAllowedAddress(c.url), c.allowed) << c.url;
}

class WebRequestsFixture : public testsupport::EngineFixture {
protected:
    WebRequests& Service(platform::WebSettings settings) { return engine->AddService<WebRequests>(std::move(settings)); }
};

TEST_F(WebRequestsFixture, RelativeAddressesGoUnderTheBaseAndInsecureOnesFailAtOnce) {
    // The reply has to be set before the backend is moved into the service; afterwards the backend
    // is reached through web.backend().
    auto backend = std::make_unique<ScriptedWebBackend>();
    backend->SetReply("https://game.example/mkh/indexd.php?op=1", "DATA OK");
    auto& web = engine->AddService<WebRequests>(At("https://game.example/mkh"), std::move(backend));
    auto r = web.Get("indexd.php?op=1");
    // The base has no slash at its end, so one is put between it and the relative address.
    EXPECT_EQ(r->url(), "https://game.example/mkh/indexd.php?op=1");
    EXPECT_FALSE(r->isDone());
    Frames(1);
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), WebResult::Success);
    EXPECT_EQ(r->text(), "DATA OK");
    EXPECT_EQ(r->progress(), 1.0f);
    EXPECT_EQ(web.inFlight(), 0u);

    auto plain = web.Get("http://game.example/indexc.php");
    ASSERT_TRUE(plain->isDone()) << "refused before anything is sent";
    EXPECT_EQ(plain->result(), WebResult::ConnectionError);
    auto& scripted = static_cast<ScriptedWebBackend&>(web.backend());
    // Only the first request reached the backend; the http one was turned down before it could be
    // started.
    EXPECT_EQ(scripted.started().size(), 1u);
}

class LocalServerWeb : public WebRequestsFixture {
protected:
    // The base fixture makes the engine first, and TearDown goes the other way: the server stops
    // before the engine is taken down.
    void SetUp() override {
        WebRequestsFixture::SetUp();
        server = testsupport::StartLocalGameServer(3000);
        ASSERT_TRUE(server);
    }
    void TearDown() override {
        server.reset();
        WebRequestsFixture::TearDown();
    }
    // Steps the engine until the request is done and hands the same request back, so a call can be
    // wrapped around Get or PostForm and its result read in one expression.
    std::shared_ptr<platform::WebRequest> Wait(std::shared_ptr<platform::WebRequest> r) {
        EXPECT_TRUE(testsupport::StepUntil(*engine, [&] { return r->isDone(); }));
        return r;
    }
    std::unique_ptr<gameserver::GameServer> server;
};

TEST_F(LocalServerWeb, GetAndFormPostReachTheServer) {
    auto& web = Service(At(server->baseUrl()));
    auto probe = Wait(web.Get("indexd.php?op=1"));
    EXPECT_EQ(probe->result(), WebResult::Success);
    EXPECT_EQ(probe->responseCode(), 200);
    EXPECT_EQ(probe->text(), "DATA OK");

    WebForm f;
    f.Add("pna", "LAMP LIGHTER");
    f.Add("pcl", "2");
    // The space and the ampersand make this value depend on the encoding: it is sent as
    // device+%26+co.
    f.Add("dui", "device & co");
    f.Add("dm", "model");
    f.Add("dn", "name");
    f.Add("dos", "os");
    EXPECT_EQ(Wait(web.PostForm("indexp.php?op=1", f))->text(), "POK|1");
    // The same form a second time is turned down by the server with an error text. For the client
    // that is still an ordinary reply.
    EXPECT_EQ(Wait(web.PostForm("indexp.php?op=1", f))->text(), "ERRPLAY");
    WebForm check;
    // The id 1 is the one the server gave out in POK|1 above, so this request depends on the first
    // post having worked.
    check.Add("pid", "1");
    check.Add("chk", "1");
    check.Add("dui", "device & co");
    // Only the start of the reply is compared; what follows the bar is left open.
    EXPECT_EQ(Wait(web.PostForm("indexs.php?op=1", check))->text().substr(0, 2), "3|");
}

// How each way the server fails reaches the caller.
TEST_F(LocalServerWeb, EachFaultEndsAsItsResult) {
    platform::WebSettings settings = At(server->baseUrl());
    // Keeps the Timeout case short, since the client gives up after 400 ms.
    settings.timeoutMs = 400;
    auto& web = Service(settings);
    struct Case {
        gameserver::Fault fault;
        WebResult result;
    };
    // Short and Garbage end as Success because the exchange itself was complete: the client
    // doesn't judge the content, so callers must check the text they parse. A reply cut off in
    // transit is a DataProcessingError instead.
    const Case cases[] = {
        {gameserver::Fault::Timeout, WebResult::ConnectionError},
        {gameserver::Fault::Status500, WebResult::ProtocolError},
        {gameserver::Fault::Truncated, WebResult::DataProcessingError},
        {gameserver::Fault::Short, WebResult::Success},
        {gameserver::Fault::Garbage, WebResult::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gameserver::FaultName(c.fault));
        // The fault is set for one kind of request, and the address fetched below is of that kind.
        // Each round replaces the fault of the round before.
        server->SetFault(gameserver::RequestKind::Items, c.fault);
        auto r = Wait(web.Get("indexd.php?op=2"));
        EXPECT_EQ(r->result(), c.result) << r->error();
        if (c.result == WebResult::ConnectionError || c.result == WebResult::DataProcessingError) {
            EXPECT_TRUE(r->text().empty()) << "a failed reply hands out nothing half-read";
            EXPECT_FALSE(r->error().empty());
        }
        if (c.result == WebResult::ProtocolError) {
            EXPECT_EQ(r->responseCode(), 500);
        }
    }
}

TEST_F(LocalServerWeb, ARefusedConnectionFailsAndTheBaseCanMove) {
    platform::WebSettings settings = At(testsupport::RefusingBaseUrl());
    auto& web = Service(settings);
    EXPECT_EQ(Wait(web.Get("indexc.php"))->result(), WebResult::ConnectionError);

    // The same service is kept; the new base applies to requests made after this call.
    web.SetBaseUrl(server->baseUrl());
    auto ok = Wait(web.Get("indexc.php"));
    EXPECT_EQ(ok->result(), WebResult::Success);
    EXPECT_EQ(ok->text(), "OK");
}

TEST(WebRequestsLimits, AReplyLargerThanAllowedIsRefused) {
    // Declared before the engine, so the server outlives the engine and its web service when the
    // test ends.
    auto server = testsupport::StartLocalGameServer();
    ASSERT_TRUE(server);
    platform::Engine engine;
    platform::WebSettings settings = At(server->baseUrl());
    // Sixteen bytes is less than the list asked for below takes up, so the limit is passed and the
    // part already received is dropped.
    settings.maxReplyBytes = 16;
    auto& web = engine.AddService<WebRequests>(settings);
    auto r = web.Get("indexd.php?op=2");
    ASSERT_TRUE(testsupport::StepUntil(engine, [&] { return r->isDone(); }));
    EXPECT_EQ(r->result(), WebResult::DataProcessingError);
    EXPECT_TRUE(r->text().empty());
}

TEST(WebRequestsLimits, ProgressGrowsToOne) {
    platform::Engine engine;
    auto backend = std::make_unique<ScriptedWebBackend>();
    auto& web = engine.AddService<WebRequests>(At("https://game.example/"), std::move(backend));
    auto r = web.Get("indexd.php?op=2");
    EXPECT_EQ(r->progress(), 0.0f);
    // Progress is the received share of the expected size: 5 of 10 bytes give 0.5. The test feeds
    // the request by hand, so no step is needed yet.
    r->SetExpectedSize(10);
    r->AppendReply("12345");
    EXPECT_FLOAT_EQ(r->progress(), 0.5f);
    engine.Step();
    EXPECT_EQ(r->result(), WebResult::ConnectionError) << "no scripted reply: refused";
    // A progress of 1 means finished, not successful: this request failed and still ends at 1.
    EXPECT_EQ(r->progress(), 1.0f);
}

}  // namespace

namespace {

// Over https the client trusts only certificates it can check: the local
// server's own, made at its start, is refused until the client is told to
// trust it, and then only for the address it names.
TEST(WebRequestsTls, CertificatesAreChecked) {
    std::string dir = (std::filesystem::path(::testing::TempDir()) / "murkhall-tls-XXXXXX").string();
    // mkdtemp replaces the X characters inside dir itself, so dir holds the real name only after
    // this call. The certificate path must be built after it.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    gameserver::ServerOptions options;
    options.tlsCertificatePath = dir + "/server.pem";
    gameserver::GameServer server(options);
    ASSERT_TRUE(server.Start()) << server.error();
    // rfind with start 0 can match only at the beginning, so this tests the prefix; the port after
    // it varies.
    ASSERT_EQ(server.baseUrl().rfind("https://127.0.0.1:", 0), 0u);

    struct Case {
        const char* name;
        bool trustServer;
        bool byName;  // "localhost": a name the certificate does not carry
        WebResult result;
    };
    const Case cases[] = {
        {"unknown certificate", false, false, WebResult::ConnectionError},
        {"trusted certificate", true, false, WebResult::Success},
        {"trusted certificate, other host name", true, true, WebResult::ConnectionError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and service for each row, so the caFile of one row can't carry over into
        // the next.
        platform::Engine engine;
        platform::WebSettings settings = At(server.baseUrl());
        // The port and the certificate stay the same, so this row differs from the passing one
        // only in the host name.
        if (c.byName) settings.baseUrl = "https://localhost:" + std::to_string(server.port()) + "/";
        if (c.trustServer) settings.caFile = options.tlsCertificatePath;
        auto& web = engine.AddService<WebRequests>(settings);
        auto r = web.Get("indexc.php");
        ASSERT_TRUE(testsupport::StepUntil(engine, [&] { return r->isDone(); }));
        EXPECT_EQ(r->result(), c.result) << r->error();
        EXPECT_EQ(r->text(), c.result == WebResult::Success ? "OK" : "");
    }
    // The server is stopped before the directory with its certificate is deleted.
    server.Stop();
    std::filesystem::remove_all(dir);
}

}  // namespace
