#pragma once
// Typing into the tonnage fields: the workstation's fields take only digits, control keys and
// the decimal separator ("." and "," become the locale's); a field with a length limit refuses
// characters past it. Texts set by the program are never cut, unlike QLineEdit's own limit.

#include "analysis/format.h"

class QLineEdit;

namespace kovl {

// Which characters a field takes from the keyboard.
enum class TypedKeys {
    Any,    // every printable character
    Number, // digits and the decimal separator
    Digits, // digits only (whole numbers)
};

struct NumberKeys {
    TypedKeys accepted = TypedKeys::Number;
    int maxLength = -1; // typed characters at most; -1 unlimited
};

// Installs the key filter on `field` (owned by the field).
void FilterNumberKeys(QLineEdit* field, const LocaleFormat& locale, NumberKeys keys);

} // namespace kovl
