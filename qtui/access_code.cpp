/*
 * Creates and checks salted SHA-256 hashes of access codes, and compares codes kept as clear text.
 * Creation and checking both go through Digest, so the salt and code are always combined in the
 * same way. Both comparisons gather differences with XOR and OR and decide only after their loop.
 */
#include "qtui/access_code.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace kovl {
namespace {

constexpr qsizetype kDigestHexLength = 64;

// True for empty text as well, so callers must check the length or presence themselves.
bool IsHex(const QString& text) {
    for (const QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool lower = c >= u'a' && c <= u'f';
        const bool upper = c >= u'A' && c <= u'F';
        if (!digit && !lower && !upper)
            return false;
    }
    return true;
}

QByteArray Digest(const QString& code, const QString& salt) {
    // The salt enters as its text, not as the bytes its hex digits stand for, so changing its
    // letter case changes the digest.
    return QCryptographicHash::hash((salt + code).toUtf8(), QCryptographicHash::Sha256).toHex();
}

} // namespace

QString HashServiceCode(const QString& code, const QString& salt) {
    return salt + u'$' + QString::fromLatin1(Digest(code, salt));
}

QString NewServiceCodeHash(const QString& code) {
    // Two 32-bit words give 8 random bytes, written as a salt of 16 hex digits.
    std::array<quint32, 2> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray raw(reinterpret_cast<const char*>(words.data()),
                         static_cast<qsizetype>(sizeof(words)));
    return HashServiceCode(code, QString::fromLatin1(raw.toHex()));
}

bool ServiceCodeMatches(const QString& storedHash, const QString& entered) {
    const qsizetype separator = storedHash.indexOf(u'$');
    // Rejects both a missing separator (-1) and an empty salt (0).
    if (separator <= 0)
        return false;
    const QString salt = storedHash.left(separator);
    // Digest yields lower-case hex, so an upper-case stored digest is lowered to match; the salt
    // must stay as stored because it is hashed as text.
    const QByteArray expected = storedHash.mid(separator + 1).toLower().toLatin1();
    // The length check also keeps the loop below within `expected`.
    if (!IsHex(salt) || expected.size() != kDigestHexLength ||
        !IsHex(QString::fromLatin1(expected)))
        return false;
    const QByteArray actual = Digest(entered, salt);
    // Every byte is looked at whatever the first difference, so the time taken tells nothing.
    unsigned difference = 0;
    for (qsizetype i = 0; i < kDigestHexLength; ++i)
        difference |= static_cast<unsigned>(static_cast<unsigned char>(actual[i]) ^
                                            static_cast<unsigned char>(expected[i]));
    return difference == 0;
}

bool AccessCodesEqual(const QString& expected, const QString& entered) {
    const qsizetype expectedLength = expected.size();
    // Each entered character meets a character of the expected code (the first one again past
    // its end), so the loop is as long as the entry whatever the code.
    unsigned difference = expectedLength == entered.size() ? 0U : 1U;
    // With no expected character to compare against, index 0 would be out of range.
    if (expectedLength == 0)
        return entered.isEmpty() && difference == 0;
    for (qsizetype i = 0; i < entered.size(); ++i) {
        // Wrapping to 0 cannot make a longer entry match: for "123" against "1231" the last pair
        // is equal, but the length difference has already set `difference`.
        const qsizetype j = i < expectedLength ? i : 0;
        difference |= static_cast<unsigned>(expected[j].unicode() ^ entered[i].unicode());
    }
    return difference == 0;
}

} // namespace kovl
