#pragma once
// The mode editor's controls as plain values, named as the controls are, and showing a mode
// record in them. The Qt forms of both programs copy these values to and from their widgets;
// the tables below let them do it by object name.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "analysis/format.h"
#include "config/editor_program.h"
#include "model/bytes.h"
#include "model/mode_record.h"

namespace kovl {

// What the controls hold. Lists and choices hold the selected index, -1 for none.
struct ModeForm {
    int chbEquipment = -1; // kEquipmentLabels
    int cbRelayCnt = -1;   // kRelayControlLabels
    int cbBrutto = -1;     // kWeighingModeLabels

    // Tonnes: capacities as "#,##0.0", device weights as "#,##0.00".
    std::string eSumGruz;
    std::string eGruz1, eGruz2, eGruz3, eGruz4;
    std::string eGruzL1, eGruzL2;
    std::string Edit1, Edit2, Edit3, Edit4;

    bool chbChannel1 = false, chbChannel2 = false, chbChannel3 = false, chbChannel4 = false;
    bool cnbLeb1 = false, cnbLeb2 = false; // flags A bits 5, 6

    // Percentage thresholds, offsets 30..50 in this order.
    int PrevStop = 0, Stop = 0, StopMax = 0, UpEnable = 0;
    int LowSpeed1 = 0, LowSpeed2 = 0, LowSpeed3 = 0, LowSpeed4 = 0;
    int StopUnload1 = 0, StopUnload2 = 0, StopUnload3 = 0, StopUnload4 = 0;
    int Perekos = 0, Perekos2 = 0, CycleStart = 0, CycleEnd = 0, NullDown = 0, NullUp = 0;
    int PerIndFix = 0, DopPorog = 0, PsSound = 0;

    // Flags A bits 0, 1, 2, 4.
    bool chbFuncPerekos = false, chbFuncPrevStop = false, chbFuncAutoCor = false;
    bool cbSound = false;
    // Flags B bits 0, 1, 4, 5, 7; GTok bits 2 and 3.
    bool chbFuncAllWork = false, TokModul = false, chbFuncIndFix = false, BipPower = false;
    bool BVS = false;
    int GTok = 0; // kCurrentModuleChoices
    // Flags C bits 0, 3, 5, 6, 7; GInd bit 1, GBVS bit 2.
    bool DopIndic = false, chbSpreder = false, chbFunSwitch = false, chbUnload_Inv = false;
    bool chbLowSpeed_Inv = false;
    int GInd = 0; // kIndicatorChoices
    int GBVS = 0; // kInputBlockChoices

    bool operator==(const ModeForm&) const = default;
};

// Enabled and visible states the rules set; the form copies them to its widgets.
struct ModeControlStates {
    bool GIndEnabled = false, GTokEnabled = false, GBVSEnabled = false;
    bool cbBruttoEnabled = true;
    bool chbSprederVisible = true;
    std::array<bool, 4> eGruzEnabled = {true, true, true, true}; // eGruz1..eGruz4
    std::array<bool, 4> EditEnabled = {true, true, true, true};  // Edit1..Edit4
    // Switches an equipment preset may fix.
    bool chbFuncPerekosEnabled = true, chbFuncPrevStopEnabled = true;
    bool chbFuncAutoCorEnabled = true, chbFuncIndFixEnabled = true, cbSoundEnabled = true;

    bool operator==(const ModeControlStates&) const = default;
};

// Flags A bits 5 and 6 of the four stored mode records (the workstation's pairing rules).
struct StoredModePairs {
    std::array<bool, kModeCount> pair1{}; // mode n at index n-1
    std::array<bool, kModeCount> pair2{};

    bool AnyPair1() const;
    bool AnyPair2() const;
};

// Reads the pairs from pages 1..4 of an image; a short image gives no pairs for the pages it
// does not hold.
StoredModePairs StoredPairsOf(ConstBytes image);

// What the rules need to know about the editor they serve.
struct ModeEditorContext {
    EditorProgram program = EditorProgram::Workstation;
    LocaleFormat locale;
    int editedMode = 1;          // 1..4
    StoredModePairs storedPairs; // used by the workstation only
};

inline constexpr std::array<std::string_view, 3> kCurrentModuleChoices = {"лебёдкам", "каналам",
                                                                          "крану"};
inline constexpr std::array<std::string_view, 2> kIndicatorChoices = {"лебёдкам", "каналам"};
inline constexpr std::array<std::string_view, 2> kInputBlockChoices = {"внутри", "внешний"};

// The editor limits typing into the crane and channel capacities to this many characters.
inline constexpr int kCapacityTextMaxLength = 6;

struct ModeTextControl {
    std::string_view name;
    std::string ModeForm::*text;
    int decimals;
};
inline constexpr std::array<ModeTextControl, 11> kModeTextControls = {{
    {"eSumGruz", &ModeForm::eSumGruz, 1},
    {"eGruz1", &ModeForm::eGruz1, 1},
    {"eGruz2", &ModeForm::eGruz2, 1},
    {"eGruz3", &ModeForm::eGruz3, 1},
    {"eGruz4", &ModeForm::eGruz4, 1},
    {"eGruzL1", &ModeForm::eGruzL1, 1},
    {"eGruzL2", &ModeForm::eGruzL2, 1},
    {"Edit1", &ModeForm::Edit1, 2},
    {"Edit2", &ModeForm::Edit2, 2},
    {"Edit3", &ModeForm::Edit3, 2},
    {"Edit4", &ModeForm::Edit4, 2},
}};

struct ModeCheckControl {
    std::string_view name;
    bool ModeForm::*checked;
};
inline constexpr std::array<ModeCheckControl, 20> kModeCheckControls = {{
    {"chbChannel1", &ModeForm::chbChannel1},
    {"chbChannel2", &ModeForm::chbChannel2},
    {"chbChannel3", &ModeForm::chbChannel3},
    {"chbChannel4", &ModeForm::chbChannel4},
    {"cnbLeb1", &ModeForm::cnbLeb1},
    {"cnbLeb2", &ModeForm::cnbLeb2},
    {"chbFuncPerekos", &ModeForm::chbFuncPerekos},
    {"chbFuncPrevStop", &ModeForm::chbFuncPrevStop},
    {"chbFuncAutoCor", &ModeForm::chbFuncAutoCor},
    {"cbSound", &ModeForm::cbSound},
    {"chbFuncAllWork", &ModeForm::chbFuncAllWork},
    {"TokModul", &ModeForm::TokModul},
    {"chbFuncIndFix", &ModeForm::chbFuncIndFix},
    {"BipPower", &ModeForm::BipPower},
    {"BVS", &ModeForm::BVS},
    {"DopIndic", &ModeForm::DopIndic},
    {"chbSpreder", &ModeForm::chbSpreder},
    {"chbFunSwitch", &ModeForm::chbFunSwitch},
    {"chbUnload_Inv", &ModeForm::chbUnload_Inv},
    {"chbLowSpeed_Inv", &ModeForm::chbLowSpeed_Inv},
}};

// Lists and choices: the index and the item texts.
struct ModeChoiceControl {
    std::string_view name;
    int ModeForm::*selection;
    std::span<const std::string_view> items;
};
inline constexpr std::array<ModeChoiceControl, 6> kModeChoiceControls = {{
    {"chbEquipment", &ModeForm::chbEquipment, kEquipmentLabels},
    {"cbRelayCnt", &ModeForm::cbRelayCnt, kRelayControlLabels},
    {"cbBrutto", &ModeForm::cbBrutto, kWeighingModeLabels},
    {"GTok", &ModeForm::GTok, kCurrentModuleChoices},
    {"GInd", &ModeForm::GInd, kIndicatorChoices},
    {"GBVS", &ModeForm::GBVS, kInputBlockChoices},
}};

// The percentage spin fields in record order (offsets 30..50), with their ranges per program.
using ModeSpinControl = SpinControl<ModeForm>;
inline constexpr std::size_t kModeSpinCount = 21;
extern const std::array<ModeSpinControl, kModeSpinCount> kModeSpinControls;

// The spin control of a field by name; nullptr for a name that is not a spin field.
const ModeSpinControl* FindModeSpin(std::string_view name);
// The range of a spin field by its member, e.g. SpinRangeOf(&ModeForm::CycleStart, program).
SpinRange SpinRangeOf(int ModeForm::*value, EditorProgram program);

// The eleven tonnages of the record in the order of kModeTextControls.
std::array<float, kModeTextControls.size()> TonnesOf(const ModeRecord& record);

// The spin values as the record stores them (index i = record offset 30 + i).
std::array<int, kModeSpinCount> SpinValuesOf(const ModeRecord& record);
void PutSpinValues(const std::array<int, kModeSpinCount>& values, ModeRecord& record);

// "Showing a mode": fills every control from the record. A stored value beyond a list selects
// nothing; a percentage beyond its field's range shows the nearest limit, as the spin box does.
// Sets the enabled states of the dependent choices and, by program, of the weighing mode list,
// the device weights and the single-winch spreader box; other states keep theirs.
ModeForm ShowMode(const ModeRecord& record, const ModeEditorContext& context,
                  ModeControlStates& states);

// GInd, GTok and GBVS are enabled only while DopIndic, TokModul and BVS are checked; the form
// calls this again when one of those boxes is clicked.
void RefreshDependentChoices(const ModeForm& form, ModeControlStates& states);

} // namespace kovl
