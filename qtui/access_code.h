#pragma once
// Access codes. A code that the program only checks (the Wi-Fi tool's) can be kept as a salted
// hash, so its clear text is in no setting. A code the program must pass on (the workstation's
// service code, which the recorder judges) is kept as it is and compared with AccessCodesEqual.

#include <QString>

namespace kovl {

// Hash of the code the service staff are given with the programs.
inline constexpr const char* kDefaultServiceCodeHash =
    "82c471ce66124829$7164865140c1f0ba74c370ef0ce857060dc3e461c9ff80571a0fa39d92e0c678";

// "<salt>$<hex SHA-256 of salt text followed by the code as UTF-8>".
QString HashServiceCode(const QString& code, const QString& salt);
// As HashServiceCode with a fresh random salt.
QString NewServiceCodeHash(const QString& code);
// True when `entered` hashes to `storedHash`; a malformed stored hash matches nothing.
bool ServiceCodeMatches(const QString& storedHash, const QString& entered);

// True when both texts are the same. The time taken depends only on the length of `entered`,
// never on where the texts first differ or on how long `expected` is.
bool AccessCodesEqual(const QString& expected, const QString& entered);

} // namespace kovl
