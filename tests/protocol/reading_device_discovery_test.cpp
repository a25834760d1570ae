/*
 * These tests cover two stages: finding serial ports whose description names the reading device,
 * then deciding which found port to use. Discovery takes a list of attached ports, or a port named
 * in the settings, which goes before the search. The choice object carries state from call to
 * call: Resolve offers candidates, Choose takes an index into that offer, and ClearForLoad drops
 * the choice. Devices() builds discoveries by hand, so the choice tests don't depend on the
 * matching rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/reading_device_discovery.h"

namespace kovl {
namespace {

using Names = std::vector<std::string>;

// Found ports are ordered by plain character comparison, not by number: "ttyUSB10" comes before
// "ttyUSB2" because '1' sorts below '2'.
TEST(ReadingDeviceDiscoveryTest, FindsByTheEndingFirstAndByTheTrimmedNameOnlyWithoutIt) {
    const struct {
        const char* name;
        std::vector<SerialPortEntry> ports;
        Names found;
    } cases[] = {
        {"nothing attached", {}, {}},
        {"other devices", {{"ttyS0", ""}, {"ttyUSB0", "FT232R USB UART"}}, {}},
        {"exact", {{"ttyUSB0", "Reader PSI"}}, {"ttyUSB0"}},
        {"a longer description ending in the name",
         {{"ttyUSB1", "KOVL Reader PSI"}, {"ttyUSB0", "Reader PSI 2"}},
         {"ttyUSB1"}},
        // Blanks around the name pass only the second way, and only when the first finds none.
        {"blanks, alone", {{"ttyUSB3", "  Reader PSI  "}}, {"ttyUSB3"}},
        {"blanks beside an ending match",
         {{"ttyUSB3", " Reader PSI "}, {"ttyUSB4", "USB Reader PSI"}},
         {"ttyUSB4"}},
        {"case counts", {{"ttyUSB0", "reader psi"}}, {}},
        {"sorted as texts",
         {{"ttyUSB2", "Reader PSI"}, {"ttyUSB10", "Reader PSI"}, {"ttyACM0", "Reader PSI"}},
         {"ttyACM0", "ttyUSB10", "ttyUSB2"}},
        {"a port without a name is no port", {{"", "Reader PSI"}}, {}},
    };
    for (const auto& c : cases) {
        const ReadingDeviceDiscovery discovery = DiscoverReadingDevices(c.ports);
        EXPECT_EQ(discovery.ports, c.found) << c.name;
        EXPECT_EQ(discovery.found(), !c.found.empty()) << c.name;
        EXPECT_EQ(discovery.identified(), !c.found.empty()) << c.name;
    }
}

TEST(ReadingDeviceDiscoveryTest, APortNamedInTheSettingsIsUsedAsItIs) {
    const std::vector<SerialPortEntry> attached{{"ttyUSB0", "Reader PSI"},
                                                {"ttyUSB1", "Reader PSI"}};
    // The named port is not among the attached ones and still counts as identified: a setting
    // bypasses the search, and just the blanks around it are removed.
    const ReadingDeviceDiscovery named = DiscoverReadingDevice(" /dev/pts/7 ", attached);
    EXPECT_EQ(named.ports, Names{"/dev/pts/7"});
    EXPECT_TRUE(named.identified());
    // A setting made of blanks counts as no setting, so both attached readers are found by
    // description.
    EXPECT_EQ(DiscoverReadingDevice("  ", attached).ports, (Names{"ttyUSB0", "ttyUSB1"}));
    EXPECT_FALSE(DiscoverReadingDevice("", {}).found());
}

TEST(ReadingDeviceDiscoveryTest, ThePortSettingIsMainPsiPortAndEmptyByDefault) {
    EXPECT_EQ(ReadingDevicePortSetting(IniFile::Parse("")), "");
    EXPECT_EQ(ReadingDevicePortSetting(IniFile::Parse("[Main]\r\nNaladchik=x\r\n")), "");
    // Section and key match whatever their case, and the value comes back without its surrounding
    // blanks.
    EXPECT_EQ(ReadingDevicePortSetting(IniFile::Parse("[main]\r\npsiport= /dev/pts/4 \r\n")),
              "/dev/pts/4");
    EXPECT_EQ(ReadingDevicePortSetting(IniFile::Parse("[Other]\r\nPSIPort=ttyUSB0\r\n")), "");
}

// Fills in the description only when there are ports, so an empty list gives a discovery with
// nothing found.
ReadingDeviceDiscovery Devices(Names ports) {
    ReadingDeviceDiscovery discovery;
    discovery.ports = std::move(ports);
    if (discovery.found())
        discovery.foundDescription = std::string(kReadingDeviceName);
    return discovery;
}

TEST(ReadingDevicePortChoiceTest, NoneOneOrSeveral) {
    ReadingDevicePortChoice choice;
    EXPECT_EQ(choice.Resolve(Devices({})).decision, PortDecision::NotFound);

    const PortResolution one = choice.Resolve(Devices({"ttyUSB0"}));
    EXPECT_EQ(one.decision, PortDecision::Use);
    EXPECT_EQ(one.port, "ttyUSB0");
    // Using a lone device records no choice, so a second device appearing later still leads to a
    // question.
    EXPECT_FALSE(choice.made());

    const PortResolution several = choice.Resolve(Devices({"ttyUSB0", "ttyUSB1"}));
    EXPECT_EQ(several.decision, PortDecision::Choose);
    EXPECT_EQ(several.candidates, (Names{"ttyUSB0", "ttyUSB1"}));
    // The port stays empty while the question is open, so a caller must look at the decision
    // before using it.
    EXPECT_TRUE(several.port.empty());
}

TEST(ReadingDevicePortChoiceTest, AChoiceHoldsForWritesAndIsAskedAgainOnEveryLoad) {
    ReadingDevicePortChoice choice;
    const auto two = Devices({"ttyUSB0", "ttyUSB1"});
    ASSERT_EQ(choice.Resolve(two).decision, PortDecision::Choose);
    const Outcome<std::string> chosen = choice.Choose(1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen.value(), "ttyUSB1");
    EXPECT_TRUE(choice.made());

    // A write-back discovers again without clearing the choice.
    const PortResolution write = choice.Resolve(two);
    EXPECT_EQ(write.decision, PortDecision::Use);
    EXPECT_EQ(write.port, "ttyUSB1");

    // A load clears it first.
    choice.ClearForLoad();
    EXPECT_EQ(choice.Resolve(two).decision, PortDecision::Choose);
}

TEST(ReadingDevicePortChoiceTest, ADifferentNumberOfDevicesAsksAgain) {
    ReadingDevicePortChoice choice;
    ASSERT_EQ(choice.Resolve(Devices({"ttyUSB0", "ttyUSB1"})).decision, PortDecision::Choose);
    ASSERT_TRUE(choice.Choose(0));
    // The choice made among two devices doesn't carry over to three: Resolve drops it and offers
    // the new list.
    const PortResolution three = choice.Resolve(Devices({"ttyUSB0", "ttyUSB1", "ttyUSB2"}));
    EXPECT_EQ(three.decision, PortDecision::Choose);
    EXPECT_FALSE(choice.made());
    ASSERT_TRUE(choice.Choose(2));
    EXPECT_EQ(choice.Resolve(Devices({"ttyUSB0", "ttyUSB1", "ttyUSB2"})).port, "ttyUSB2");
    // One device in between is used directly and the choice among three survives it.
    EXPECT_EQ(choice.Resolve(Devices({"ttyUSB5"})).port, "ttyUSB5");
    EXPECT_TRUE(choice.made());
}

TEST(ReadingDevicePortChoiceTest, AnIndexOutsideTheOfferIsRefused) {
    ReadingDevicePortChoice choice;
    EXPECT_EQ(choice.Choose(0).kind(), FailureKind::InvalidInput); // nothing offered yet
    ASSERT_EQ(choice.Resolve(Devices({"ttyUSB0", "ttyUSB1"})).decision, PortDecision::Choose);
    // An offer of two takes indexes 0 and 1. The refusal leaves the offer standing, which is why
    // Choose(0) succeeds just after.
    EXPECT_EQ(choice.Choose(2).kind(), FailureKind::InvalidInput);
    EXPECT_FALSE(choice.made());
    ASSERT_TRUE(choice.Choose(0));
    // A successful choice uses up the offer, so choosing again is refused while the choice already
    // made stays in force.
    EXPECT_EQ(choice.Choose(0).kind(), FailureKind::InvalidInput); // the list was emptied
    EXPECT_TRUE(choice.made());
}

} // namespace
} // namespace kovl
