/*
 * Makes the log capture before the engine and drops it after, so messages from the engine's start
 * and end are captured.
 */
#include "tests/support/EngineFixture.h"

namespace testsupport {

void EngineFixture::SetUp() {
    log = std::make_unique<platform::LogCapture>();
    platform::EngineConfig config;
    config.frameTime = 0.1;
    engine = std::make_unique<platform::Engine>(config);
    scene = &engine->CreateScene("Test", 0);
}

void EngineFixture::TearDown() {
    engine.reset();
    log.reset();
}

}  // namespace testsupport
