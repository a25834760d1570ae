#pragma once
// Typing into the tonnage fields: the workstation's fields take only digits, control keys and
// the decimal separator ("." and "," become the locale's); a field with a length limit refuses
// characters past it. Texts set by the program are never cut, unlike QLineEdit's own limit.

#include "analysis/format.h"

class QLineEdit;

namespace kovl {

struct NumberKeys {
    bool digitsOnly = true; // digits and the decimal separator only
    int maxLength = -1;     // typed characters at most; -1 unlimited
};

// Installs the key filter on `field` (owned by the field).
void FilterNumberKeys(QLineEdit* field, const LocaleFormat& locale, NumberKeys keys);

} // namespace kovl
