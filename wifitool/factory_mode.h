#pragma once
// Factory mode, a build option (KOVL_WIFI_FACTORY, off by default): writing a data file into
// the device (Ctrl+Alt+R shows its button) and clearing the recorder (Ctrl+Alt+D).

namespace kovl {

#ifdef KOVL_WIFI_FACTORY
inline constexpr bool kFactoryModeBuilt = true;
#else
inline constexpr bool kFactoryModeBuilt = false;
#endif

} // namespace kovl
