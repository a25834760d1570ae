#pragma once
// The service access code exists in the program only as a salted hash, so it can be
// checked without the clear text ever being in the source, a setting, a log or the screen.

#include <QString>

namespace kovl {

// Hash of the code the service staff are given with the program.
inline constexpr const char* kDefaultServiceCodeHash =
    "82c471ce66124829$7164865140c1f0ba74c370ef0ce857060dc3e461c9ff80571a0fa39d92e0c678";

// "<salt>$<hex SHA-256 of salt text followed by the code as UTF-8>".
QString HashServiceCode(const QString& code, const QString& salt);
// As HashServiceCode with a fresh random salt.
QString NewServiceCodeHash(const QString& code);
// True when `entered` hashes to `storedHash`; a malformed stored hash matches nothing.
bool ServiceCodeMatches(const QString& storedHash, const QString& entered);

} // namespace kovl
