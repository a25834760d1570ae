#include "workstation/hidden_sequence.h"

#include <utility>

namespace kovl {
namespace {
constexpr int kKeyZ = 90;
}

HiddenSequenceRecorder::HiddenSequenceRecorder(QString expected) : expected_(std::move(expected)) {}

bool HiddenSequenceRecorder::Press(int keyCode) {
    if (keyCode == kKeyZ) {
        recording_ = true;
        record_.clear();
        count_ = 0;
    }
    if (!recording_)
        return false;
    if (count_ > kHiddenSequencePresses)
        return false; // matched already: nothing more is compared until the next Z
    record_ += QString::number(keyCode);
    ++count_;
    if (count_ < kHiddenSequencePresses)
        return false;
    if (record_ == expected_) {
        // Keep recording but push the count past the comparison point.
        record_.clear();
        count_ = kHiddenSequencePresses + 1;
        return true;
    }
    recording_ = false;
    record_.clear();
    count_ = 0;
    return false;
}

} // namespace kovl
