/*
 * Checks how the device id is created and kept, and how the default ad services choose their
 * storage. LoadOrCreate returns the id saved at a path or makes and saves a new one; AdServices
 * builds on it and on the attribution ledger, placing both beside the open profile. The services
 * hold on to what they have built, so a test that changes the profile calls Reset before asking
 * for them again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "CleanRuntime.h"
#include "AdsTestSupport.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/AttributionLedger.h"
#include "engine/ads/DeviceId.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

using eng::DeviceId;

TEST(DeviceId, IsMadeOnceAndKept) {
    adstest::ScratchDir dir;
    const std::string path = dir / "data/device_id";
    const std::string id = DeviceId::LoadOrCreate(path);
    EXPECT_TRUE(DeviceId::IsWellFormed(id)) << id;
    // The file holds the id and a newline, yet the next load returns the id without it. The other
    // path gets a different id, so the id does not simply follow from the machine.
    EXPECT_EQ(adstest::ScratchDir::Read(path), id + "\n");
    EXPECT_EQ(DeviceId::LoadOrCreate(path), id);
    EXPECT_NE(DeviceId::LoadOrCreate(dir / "elsewhere/device_id"), id);
}

TEST(DeviceId, DamagedOrUnwritableFilesStillGiveAnId) {
    adstest::ScratchDir dir;
    const std::string path = dir / "device_id";
    adstest::ScratchDir::Write(path, "not an id");
    eng::LogCapture log;
    const std::string replaced = DeviceId::LoadOrCreate(path);
    EXPECT_TRUE(DeviceId::IsWellFormed(replaced));
    // The replacement was saved over the damaged text; otherwise this second load would make yet
    // another id.
    EXPECT_EQ(DeviceId::LoadOrCreate(path), replaced);

    // A regular file where the folder should be: nothing can be written.
    const std::string blocked = dir / "device_id/device_id";
    const std::string temporary = DeviceId::LoadOrCreate(blocked);
    EXPECT_TRUE(DeviceId::IsWellFormed(temporary));
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "Cannot save the device id"));
    // Neither the saved id nor the unsaved one may appear in any log line, including the warning
    // about the failed save.
    for (const eng::LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.text.find(replaced), std::string::npos);
        EXPECT_EQ(e.text.find(temporary), std::string::npos);
    }
}

// The default services follow the profile: files beside a profile file,
// nothing on disk for a profile in memory.
class AdServices : public RuntimeTest {};

TEST_F(AdServices, DefaultsLiveBesideTheProfile) {
    adstest::ScratchDir dir;

    auto* memoryLedger = dynamic_cast<eng::AttributionLedger*>(&eng::AdServices::Attribution());
    ASSERT_NE(memoryLedger, nullptr);
    EXPECT_EQ(memoryLedger->Path(), "");
    EXPECT_TRUE(DeviceId::IsWellFormed(eng::AdServices::DeviceUserId()));
    // The cast to the base type makes both sides the same pointer type, so this compares identity:
    // the simulated network is the very object that serves as the mediation SDK.
    EXPECT_EQ(static_cast<eng::AdMediationSdk*>(eng::AdServices::SimulatedNetwork()), &eng::AdServices::Mediation());

    // The profile has to be open before Reset, because the services created next take their folder
    // from it.
    ASSERT_TRUE(eng::Prefs::OpenFile(dir / "profile/prefs.db"));
    eng::AdServices::Reset();
    auto* fileLedger = dynamic_cast<eng::AttributionLedger*>(&eng::AdServices::Attribution());
    ASSERT_NE(fileLedger, nullptr);
    EXPECT_EQ(fileLedger->Path(), dir / "profile/attribution.db");
    const std::string id = eng::AdServices::DeviceUserId();
    EXPECT_EQ(adstest::ScratchDir::Read(dir / "profile/device_id"), id + "\n");

    eng::AdServices::Reset();
    EXPECT_EQ(eng::AdServices::DeviceUserId(), id);  // the same install, the same id
    eng::Runtime::Get().Reset();  // closes the profile before its folder goes
}

}  // namespace
