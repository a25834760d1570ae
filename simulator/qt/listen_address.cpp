#include "simulator/qt/listen_address.h"

namespace kovl {

std::optional<QHostAddress> ParseListenAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress address;
    if (!address.setAddress(trimmed))
        return std::nullopt;
    return address;
}

} // namespace kovl
