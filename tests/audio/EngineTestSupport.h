// A fixture for the tests that run the whole engine over a temporary folder
// of resources and read its master bus by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "AudioTestSupport.h"
#include "audio/MixSoundSystem.h"
#include "audio/Persist.h"
#include "audio/VelaAPI.h"
#include "audio/WaveSourceReader.h"
#include "audio/WhorlSoundSystem.h"

namespace audiotest {

class EngineTest : public ::testing::Test {
protected:
    // Resources come from the folder; call once it holds the test's files,
    // under ASSERT_NO_FATAL_FAILURE.
    void StartEngine() {
        Whorl::cPersist::Init(folder.Path().c_str());
        Whorl::cWhorlSoundSystem::Init();
        engine = Whorl::cWhorlSoundSystem::Get();
        ASSERT_NE(engine, nullptr);
    }
    // The reader of the master bus in the output format.
    void ReadMasterBus() {
        reader = std::make_unique<WhorlMix::cWaveSourceReader>(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(),
                                                              WhorlMix::kOutputFormat);
    }
    void TearDown() override {
        reader.reset();
        VelaShutdown();
        Whorl::cPersist::Shutdown();
    }

    TempFolder folder;
    Whorl::cWhorlSoundSystem* engine = nullptr;
    std::unique_ptr<WhorlMix::cWaveSourceReader> reader;
};

}  // namespace audiotest
