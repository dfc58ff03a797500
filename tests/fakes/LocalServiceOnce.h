#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "localservice/qt/LocalLumoService.h"
#include "popup/SoundOutput.h"

namespace heronfarm::testing {

// The captcha the shared local service always asks for.
inline constexpr const char* kServiceCaptcha = "FARM";

// Starts the local Lumo service for the whole test program, answering to `hosts`, and points the
// browser engine at it. The engine reads its flags once, so one service serves every test of a
// program (the first call's hosts); call it before the first profile or page exists. `adjust`
// may change the other options.
inline LocalLumoService& StartServiceOnce(
    const HostSet& hosts = HostSet::BuiltIn(),
    const std::function<void(LumoSiteOptions&)>& adjust = {}) {
    static LocalLumoService* service = [&hosts, &adjust] {
        LumoSiteOptions options;
        options.fixedCaptcha = kServiceCaptcha;
        options.hosts = hosts;
        if (adjust) adjust(options);
        auto* started = new LocalLumoService(options);
        if (!started->Start()) ADD_FAILURE() << "the local service cannot listen";
        started->ApplyToWebEngine();
        return started;
    }();
    return *service;
}

// A sound output that plays nothing, for tests of the whole program.
class SilentSound final : public SoundOutput {
  public:
    void PlayAsync(const std::filesystem::path&) override {}
};

}  // namespace heronfarm::testing
