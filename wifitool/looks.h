#pragma once
// The four selectable looks of the tool ("Обёртка" on) and the plain look of the desktop
// ("Обёртка" off). A look is a Qt style with a palette; it applies to the whole program.

namespace kovl {

inline constexpr int kLookCount = 4;

// The index wrapped into 0 .. kLookCount - 1.
int LookIndex(int index);
// "Переодеть": the next look, the first after the last.
int NextLook(int index);

void ApplyLook(bool skinned, int index);

} // namespace kovl
