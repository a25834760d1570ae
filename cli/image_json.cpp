/*
 * Turns a recorder image into one ordered JSON tree. ImageToJson runs the model decoders on the
 * image's pages and hands the results to small builders, which copy fields under keys and derive
 * very little themselves. The statistics header is decoded first, since its pointers say where
 * both ring walks begin and where the operation log stands. One operation log index serves both
 * rings, to mark the records that have an operation. Nothing is kept between calls.
 */
#include "cli/image_json.h"

#include <string>

#include "model/identification_page.h"
#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "model/operation_log.h"
#include "model/options_block.h"
#include "model/ring_records.h"
#include "model/service_page.h"
#include "model/spectra.h"
#include "model/statistics_header.h"
#include "model/text_field.h"

namespace kovl::cli {
namespace {

using Json = nlohmann::ordered_json;

// Text and raw bytes are written even when valid is false, so a damaged stamp can still be
// examined. The bytes are copied into ints to give a plain array of numbers.
Json TimestampJson(const Timestamp& stamp) {
    return Json{{"valid", TimestampValid(stamp)},
                {"text", TimestampText(stamp)},
                {"bytes", std::vector<int>(stamp.begin(), stamp.end())}};
}

// Values go out as decoded. nlohmann's dump throws by default on a string that is not UTF-8, so
// the page decoder has to deliver UTF-8 text; nothing here converts it.
Json IdentificationJson(const IdentificationPage& p) {
    return Json{{"regType", p.regType},
                {"regNum", p.regNum},
                {"regYear", p.regYear},
                {"regProd", p.regProd},
                {"regSetupDay", p.regSetupDay},
                {"regSetupName", p.regSetupName},
                {"marka", p.marka},
                {"number", p.number},
                {"year", p.year},
                {"prod", p.prod},
                {"owner", p.owner},
                {"group", p.group},
                {"serviceLifeYears", p.serviceLifeYears},
                {"enter", p.enter},
                {"otkSetupDay", p.otkSetupDay},
                {"installerName", p.installerName},
                {"installerWorkplace", p.installerWorkplace},
                {"installerCertificate", p.installerCertificate},
                {"installerCertificateValidity", p.installerCertificateValidity},
                {"srok", p.srok},
                {"groupL", p.groupL},
                {"groupM", p.groupM}};
}

Json ServiceRecordJson(const ServiceRecord& r) {
    return Json{{"stamp", TimestampJson(r.stamp)}, {"operatorName", r.operatorName}};
}

// requestedOperations and its copy are both written without being compared, so a difference
// between them shows in the dump. The version appears as numbers and as the text VersionText
// makes.
Json ServiceJson(const ServicePage& p) {
    // The write-back access code is a secret: only whether one is set is shown.
    return Json{{"dateOfReading", TimestampJson(p.dateOfReading)},
                {"clockSetting", ServiceRecordJson(p.clockSetting)},
                {"identificationChange", ServiceRecordJson(p.identificationChange)},
                {"programChange", ServiceRecordJson(p.programChange)},
                {"normalisationChange", ServiceRecordJson(p.normalisationChange)},
                {"programId", p.programId},
                {"version", std::vector<int>(p.version.begin(), p.version.end())},
                {"versionText", VersionText(p)},
                {"accessCodeSet", !p.accessCode.empty()},
                {"requestedOperations", p.requestedOperations},
                {"requestedOperationsCopy", p.requestedOperationsCopy}};
}

// Elements one byte wide are widened to int, others keep their type. This also catches bool:
// {true, false} comes out as [1, 0], while a bool passed as a single field stays true or false.
template <class T, std::size_t N> Json Array(const std::array<T, N>& values) {
    Json out = Json::array();
    for (const T& v : values)
        out.push_back(static_cast<std::conditional_t<sizeof(T) == 1, int, T>>(v));
    return out;
}

// The label is derived from equipmentType, and the stored number is written beside it. The inner
// lists for flagsA, flagsB and flagsC become objects because nlohmann reads a braced list of pairs
// that each start with a string as an object; one entry of another shape would turn the whole list
// into an array.
Json ModeJson(const ModeRecord& m) {
    const auto& a = m.flagsA;
    const auto& b = m.flagsB;
    const auto& c = m.flagsC;
    return Json{
        {"equipmentType", m.equipmentType},
        {"equipmentLabel", std::string(EquipmentLabel(m.equipmentType))},
        {"relayControl", m.relayControl},
        {"craneCapacity", m.craneCapacity},
        {"channelCapacities", Array(m.channelCapacities)},
        {"pairCapacities", Array(m.pairCapacities)},
        {"prelimStop", m.prelimStop},
        {"stopMeanLoad", m.stopMeanLoad},
        {"stopPeakLoad", m.stopPeakLoad},
        {"liftEnable", m.liftEnable},
        {"speedReduction", Array(m.speedReduction)},
        {"slackStop", Array(m.slackStop)},
        {"centreShift", m.centreShift},
        {"skewStop", m.skewStop},
        {"cycleStart", m.cycleStart},
        {"cycleEnd", m.cycleEnd},
        {"zeroDriftDown", m.zeroDriftDown},
        {"zeroDriftUp", m.zeroDriftUp},
        {"loweringLoad", m.loweringLoad},
        {"extraThreshold", m.extraThreshold},
        {"soundThreshold", m.soundThreshold},
        {"flagsA",
         {{"skewControl", a.skewControl},
          {"prelimStop", a.prelimStop},
          {"autoCorrection", a.autoCorrection},
          {"slackSound", a.slackSound},
          {"winch1IsPair", a.winch1IsPair},
          {"winch2IsPair", a.winch2IsPair},
          {"inUse", a.inUse}}},
        {"flagsB",
         {{"jointWinches", b.jointWinches},
          {"currentModules", b.currentModules},
          {"currentPerChannel", b.currentPerChannel},
          {"currentPerCrane", b.currentPerCrane},
          {"holdMaxLoad", b.holdMaxLoad},
          {"noAlarmAtPowerOn", b.noAlarmAtPowerOn},
          {"inputBlock", b.inputBlock}}},
        {"flagsC",
         {{"extraIndicators", c.extraIndicators},
          {"indicatorsShowChannels", c.indicatorsShowChannels},
          {"inputBlockExternal", c.inputBlockExternal},
          {"spreaderSingleWinch", c.spreaderSingleWinch},
          {"modeSwitch", c.modeSwitch},
          {"invertSlackRelay", c.invertSlackRelay},
          {"invertSpeedRelay", c.invertSpeedRelay}}},
        {"channelAlone", Array(m.channelAlone)},
        {"deviceWeights", Array(m.deviceWeights)},
        {"weighingMode", m.weighingMode},
        {"deviceWeightShares", Array(m.deviceWeightShares)},
    };
}

// Takes the raw page because two decoders read it. The result nests by mode, then by pair:
// modes[1][0] is the first pair of the second mode. zero and nominal are the decoded values, span
// is computed from them by Span.
Json NormalisationJson(ConstBytes page0) {
    const NormalisationBlock block = DecodeNormalisationBlock(page0);
    Json modes = Json::array();
    for (const auto& mode : block) {
        Json sensors = Json::array();
        for (const auto& pair : mode)
            sensors.push_back(
                {{"zero", pair.zero}, {"nominal", pair.nominal}, {"span", Span(pair)}});
        modes.push_back(sensors);
    }
    return Json{{"modes", modes}, {"currentReadings", Array(DecodeCurrentReadings(page0))}};
}

// Shared by rs232, modbusRtu and, through PortJson, both ports, so a key changed here changes in
// four places of the options.
Json SpeedJson(const SpeedSetting& s) {
    return Json{{"on", s.on}, {"speedIndex", s.speedIndex}};
}

Json PortJson(const PortSettings& p) {
    return Json{{"intervalMs", p.intervalMs},
                {"protocol", p.protocol},
                {"address", p.address},
                {"speed", SpeedJson(p.speed)}};
}

Json OptionsJson(const OptionsRecord& o) {
    return Json{{"inputs", Array(o.inputs)},
                {"outputs", Array(o.outputs)},
                {"pollIntervalMs", o.pollIntervalMs},
                {"rs232", SpeedJson(o.rs232)},
                {"mechanismSupervised", Array(o.mechanismSupervised)},
                {"winchSupervised", Array(o.winchSupervised)},
                {"mechanismControl", o.mechanismControl},
                {"winchControl", o.winchControl},
                {"externalInputBlock", o.externalInputBlock},
                {"modbusInLin", o.modbusInLin},
                {"mechanismWeights", Array(o.mechanismWeights)},
                {"mechanismCapacities", Array(o.mechanismCapacities)},
                {"mechanismBindings", Array(o.mechanismBindings)},
                {"prelimStopSeconds", o.prelimStopSeconds},
                {"mechanismNames", o.mechanismNames},
                {"transmitIntervalMs", o.transmitIntervalMs},
                {"rs232Protocol", o.rs232Protocol},
                {"modbusRtu", SpeedJson(o.modbusRtu)},
                {"modbusRtuAddress", o.modbusRtuAddress},
                {"primaryFilter", o.primaryFilter},
                {"secondaryFilter", o.secondaryFilter},
                {"comPort", PortJson(o.comPort)},
                {"linPort", PortJson(o.linPort)}};
}

// Page and offset as the header holds them. What is worked out from them is written elsewhere:
// nextSlot in RingJson, position in ImageToJson.
Json PointerJson(const RingPointer& p) {
    return Json{{"page", p.page}, {"offset", p.offset}};
}

Json StatisticsJson(const StatisticsHeader& h) {
    return Json{{"totalWorkMinutes", h.totalWorkMinutes},
                {"tripCount", h.tripCount},
                {"cycleCount", h.cycleCount},
                {"totalLoad", Array(h.totalLoad)},
                {"timeUnderLoad", Array(h.timeUnderLoad)},
                {"stopRing", PointerJson(h.stopRing)},
                {"cycleRing", PointerJson(h.cycleRing)},
                {"logPointer", PointerJson(h.logPointer)},
                {"mechanismSwitchOns", Array(h.mechanismSwitchOns)},
                {"mechanismTime", Array(h.mechanismTime)},
                {"winchSwitchOns", Array(h.winchSwitchOns)},
                {"winchTime", Array(h.winchTime)}};
}

// Lists one ring's occupied slots in the order ForEachNewestFirst visits them. The pointer must
// belong to the same ring, since it both steers the walk and is turned into nextSlot with that
// ring's layout.
Json RingJson(const RecorderImage& image, Ring ring, RingPointer pointer,
              const OperationLogIndex& index) {
    // An explicit array, because a default Json is null and a ring with no records would print as
    // null instead of [].
    Json slots = Json::array();
    ForEachNewestFirst(pointer, ring, [&](std::size_t slot) {
        const ConstBytes bytes = RingSlot(image, ring, slot);
        // Leaves the callback for this slot only; the walk goes on. Skipped slots leave gaps, so
        // the slot key, not the place in the array, tells where a record lies: slots 7 and 5
        // become neighbours if 6 is empty.
        if (IsEmptySlot(bytes))
            return;
        const RingRecord r = DecodeRingRecord(bytes);
        // hasOperation asks the index only after the stamp has passed NumberedTimestampValid, so a
        // record with a bad stamp gets false without a lookup.
        slots.push_back({{"slot", slot},
                         {"sequence", SequenceNumber(r.stamp)},
                         {"stamp", NumberedTimestampText(r.stamp)},
                         {"durationSeconds", r.durationSeconds},
                         {"craneLoad", r.craneLoad},
                         {"winchLoad", Array(r.winchLoad)},
                         {"mechanismLoad", Array(r.mechanismLoad)},
                         {"state1", r.state1},
                         {"state2", r.state2},
                         {"hasOperation", NumberedTimestampValid(r.stamp) && index.Has(r.stamp)}});
    });
    return Json{{"nextSlot", NextSlotIndex(pointer, ring)}, {"records", slots}};
}

// Load spectra are numbered from 0, so load[0] is spectrum 0 of five. Units are numbered from 1,
// so mechanismTime[0] and winchTime[0] belong to unit 1 and index 3 to unit 4.
Json SpectraJson(const RecorderImage& image) {
    Json load = Json::array();
    for (int which = 0; which <= 4; ++which)
        load.push_back(Array(LoadSpectrum(image, which)));
    Json mechanisms = Json::array();
    Json winches = Json::array();
    for (int unit = 1; unit <= 4; ++unit) {
        mechanisms.push_back(Array(MechanismTimeSpectrum(image, unit)));
        winches.push_back(Array(WinchTimeSpectrum(image, unit)));
    }
    return Json{{"load", load}, {"mechanismTime", mechanisms}, {"winchTime", winches}};
}

} // namespace

nlohmann::ordered_json ImageToJson(const RecorderImage& image) {
    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    const std::size_t logPosition = OperationLogPosition(header.logPointer);
    // Built once from the whole image, as both ring lists query it and its size is printed as
    // markers.
    const auto index = OperationLogIndex::ForImage(image);

    // Modes are numbered from 1 and ModePage is given that number, so modes[0] in the output is
    // mode 1.
    Json modes = Json::array();
    for (int mode = 1; mode <= kModeCount; ++mode)
        modes.push_back(ModeJson(DecodeModeRecord(image.page(ModePage(mode)))));

    // Keys appear in the order listed, since ordered_json keeps insertion order. dataVersion is
    // read at fixed offsets 72 to 74 of the image bytes, and the std::array around them lets Array
    // print three numbers.
    return Json{
        {"dataVersion",
         Array(std::array<std::uint8_t, 3>{image.bytes[72], image.bytes[73], image.bytes[74]})},
        {"normalisation", NormalisationJson(image.page(kNormalisationPage))},
        {"modes", modes},
        {"options", OptionsJson(DecodeOptionsBlock(image.page(kOptionsPage)))},
        {"identification",
         IdentificationJson(DecodeIdentificationPage(image.page(kIdentificationPage)))},
        {"service", ServiceJson(DecodeServicePage(image.page(kServicePage)))},
        {"statistics", StatisticsJson(header)},
        {"spectra", SpectraJson(image)},
        {"infoText", ReadTextField(image.all(), PageOffset(kInfoTextPage), kInfoTextSize)},
        {"stopRing", RingJson(image, Ring::Stops, header.stopRing, index)},
        {"cycleRing", RingJson(image, Ring::Cycles, header.cycleRing, index)},
        {"operationLog",
         {{"pointer", PointerJson(header.logPointer)},
          {"position", logPosition},
          {"markers", index.size()}}},
    };
}

} // namespace kovl::cli
