#pragma once
// The address a simulated device listens on, as the operator writes it: a numeric IPv4 or IPv6
// address, or "localhost". Host names are not looked up: a listener needs one of the
// computer's own addresses, and a name could stand for one elsewhere.

#include <QHostAddress>
#include <QString>

#include <optional>

namespace kovl {

inline constexpr const char* kDefaultListenAddress = "127.0.0.1";

std::optional<QHostAddress> ParseListenAddress(const QString& text);

} // namespace kovl
