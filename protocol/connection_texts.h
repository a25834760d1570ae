#pragma once
// What the Wi-Fi tool and kovl-cli say when the connection to a device cannot be opened.

#include <string>
#include <string_view>

namespace kovl {

// "Невозможно подключиться к " + the address as typed + " на порт " + port.
inline std::string ConnectFailedText(std::string_view addressAsTyped, int port) {
    std::string text = "Невозможно подключиться к ";
    text += addressAsTyped;
    text += " на порт ";
    text += std::to_string(port);
    return text;
}

} // namespace kovl
