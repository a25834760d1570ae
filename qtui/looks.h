#pragma once
// The four selectable looks of the programs (the Wi-Fi tool's "Обёртка" on, the workstation's
// "/alt") and the plain look of the desktop. A look is a Qt style with a palette; it applies to
// the whole program.

namespace kovl {

inline constexpr int kLookCount = 4;

// The index wrapped into 0 .. kLookCount - 1.
int LookIndex(int index);
// "Переодеть": the next look, the first after the last.
int NextLook(int index);

void ApplyLook(bool skinned, int index);

} // namespace kovl
