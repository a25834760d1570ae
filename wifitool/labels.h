#pragma once
// Where the windows send their test-monitor labels ("WiFiStart", "Monitoring True", ...).

#include <QString>

#include <functional>

namespace kovl {

using LabelSink = std::function<void(const QString& label)>;

} // namespace kovl
