#pragma once
// A headless engine with a fixed frame time and a log capture, for tests.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Steps n frames of the fixed frame time.
    void Frames(int n) { engine->Run(n); }

    std::unique_ptr<platform::LogCapture> log;
    std::unique_ptr<platform::Engine> engine;
    platform::Scene* scene = nullptr;
};

}  // namespace testsupport
