#pragma once
// The hidden key sequence: a run of 19 presses that begins with Z, recognised by the decimal
// key codes of the presses written one after another.

#include <QString>

#include <string>

namespace kovl {

// Z K O V L, Shift held for S, then E R V I C E M A S T E R: eighteen letters of two digits
// and the Shift press of eight. Letters are typed on the Latin layout.
inline constexpr const char* kDefaultHiddenSequence =
    "90757986761677724883698286736769776583846982";
static_assert(std::char_traits<char>::length(kDefaultHiddenSequence) == 44);

inline constexpr int kHiddenSequencePresses = 19;

class HiddenSequenceRecorder {
  public:
    explicit HiddenSequenceRecorder(QString expected);

    // Feeds one key press; true exactly when it is the 19th press since a Z and the
    // presses spell the expected record.
    bool Press(int keyCode);

  private:
    QString expected_;
    QString record_;
    int count_ = 0;
    bool recording_ = false;
};

} // namespace kovl
