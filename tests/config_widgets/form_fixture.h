#pragma once
// Shared pieces of the editor form tests: page buffers holding a mode record or an options
// block, and choosing a list item the way a user does.

#include <QAbstractButton>
#include <QComboBox>
#include <QtTest>

#include <array>
#include <cstdint>

#include "model/mode_record.h"
#include "model/options_block.h"
#include "model/recorder_image.h"

namespace kovl::test {

using Page = std::array<std::uint8_t, kPageSize>;

// A hook on a 10 t crane: channels 1 and 2 as one winch of 10 t, channel 3 a 2 t winch of its
// own; the thresholds the editor proposes. Every check of an apply passes.
inline ModeRecord HookRecord() {
    ModeRecord r;
    r.equipmentType = 1;
    r.relayControl = 0;
    r.craneCapacity = 10.0f;
    r.channelCapacities = {5.0f, 5.0f, 2.0f, 0.0f};
    r.pairCapacities = {10.0f, 0.0f};
    r.prelimStop = 90;
    r.stopMeanLoad = 110;
    r.stopPeakLoad = 120;
    r.liftEnable = 90;
    r.speedReduction = {90, 90, 90, 90};
    r.slackStop = {-4, -4, -4, -4};
    r.centreShift = 30;
    r.skewStop = 30;
    r.cycleStart = 6;
    r.cycleEnd = 5;
    r.zeroDriftDown = -4;
    r.zeroDriftUp = 5;
    r.loweringLoad = 80;
    r.extraThreshold = 50;
    r.soundThreshold = 95;
    r.flagsA.prelimStop = true;
    r.flagsA.winch1IsPair = true;
    r.flagsA.inUse = true;
    r.flagsB.inputBlock = true;
    r.flagsC.inputBlockExternal = true;
    r.channelAlone = {0, 0, 1, 0};
    r.deviceWeights = {0.35f, 0.0f, 0.12f, 0.0f};
    r.weighingMode = 0;
    for (std::size_t i = 0; i < 4; ++i)
        r.deviceWeightShares[i] = r.deviceWeights[i] / r.craneCapacity * 100.0f;
    return r;
}

// The record on a page whose bytes past the record are a pattern, to see them kept.
inline Page PageWith(const ModeRecord& record) {
    Page page{};
    for (std::size_t i = kModeRecordSize; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 7);
    EncodeModeRecord(record, page);
    return page;
}

// An options page as a limiter might hold it: the default inputs and outputs, the external
// input block on, two supervised mechanisms.
inline Page OptionsPage() {
    OptionsRecord options = ApplyOptionsDefaults({});
    options.inputs[8] = 9; // BVS IN1 "Механизм 1"
    options.externalInputBlock = true;
    options.mechanismControl = true;
    options.mechanismSupervised = {true, true, false, false};
    options.mechanismNames = {"Поворот", "Стрела", "Мех3", "Мех4"};
    options.mechanismCapacities = {25.0f, 25.0f, 0.0f, 0.0f};
    options.mechanismBindings = {0x01, 0x02, 0, 0};
    options.pollIntervalMs = 20;
    Page page{};
    for (std::size_t i = kOptionsBlockSize; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 5);
    EncodeOptionsBlock(options, page);
    return page;
}

// The user picks item `index` of a list (the list announces it as the user's choice).
inline void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// A mouse click on a check box or radio item, on its box: a box stretched by its layout takes
// clicks only over its box and text.
inline void Click(QAbstractButton* button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(button, Qt::LeftButton, modifiers, QPoint(6, button->height() / 2));
}

} // namespace kovl::test
