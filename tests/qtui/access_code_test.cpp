// The access code checks: hashes with a salt, and codes kept in clear compared in constant time.

#include "qtui/access_code.h"

#include <QtTest>

using namespace kovl;

// Two separate checks are covered: ServiceCodeMatches takes a stored salted hash and the code
// entered, AccessCodesEqual takes two clear texts.
class AccessCodeTest : public QObject {
    Q_OBJECT
  private slots:
    void defaultHashMatchesOnlyTheDefaultCode() {
        // The match is exact: a missing last character, an empty entry and a change of case are
        // each refused.
        QVERIFY(ServiceCodeMatches(kDefaultServiceCodeHash, QStringLiteral("*cyfdwf*")));
        QVERIFY(!ServiceCodeMatches(kDefaultServiceCodeHash, QStringLiteral("*cyfdwf")));
        QVERIFY(!ServiceCodeMatches(kDefaultServiceCodeHash, QString()));
        QVERIFY(!ServiceCodeMatches(kDefaultServiceCodeHash, QStringLiteral("*CYFDWF*")));
    }

    void newHashMatchesItsCodeWithAFreshSalt() {
        const QString code = QStringLiteral("Ключ-42");
        const QString first = NewServiceCodeHash(code);
        const QString second = NewServiceCodeHash(code);
        // Each call draws its own salt, so the same code gives two different stored texts, and
        // both must still match it.
        QVERIFY(first != second);
        QVERIFY(ServiceCodeMatches(first, code));
        QVERIFY(ServiceCodeMatches(second, code));
        QVERIFY(!ServiceCodeMatches(first, QStringLiteral("Ключ-43")));
        // The part before the dollar sign is the salt. Hashing the code again with it rebuilds the
        // whole stored text, which is what lets a later check work from that text alone.
        QCOMPARE(HashServiceCode(code, first.section(u'$', 0, 0)), first);
    }

    void tamperedOrMalformedHashMatchesNothing() {
        const QString good = QString::fromLatin1(kDefaultServiceCodeHash);
        const QString code = QStringLiteral("*cyfdwf*");
        // These edits tamper with the hash only while the default one neither ends nor begins with
        // 9. If it is ever replaced by one that does, pick another digit, or the copy equals the
        // original and matches.
        QString digitChanged = good;
        digitChanged[digitChanged.size() - 1] = u'9';
        QString saltChanged = good;
        saltChanged[0] = u'9';
        // After the two changed digits come: no salt and no separator, an empty salt, one digit
        // too few, one too many, 64 letters that are not hex digits, an empty text, and the code
        // itself in clear.
        const QStringList bad = {digitChanged,
                                 saltChanged,
                                 good.section(u'$', 1),
                                 u'$' + good.section(u'$', 1),
                                 good.left(good.size() - 1),
                                 good + u'0',
                                 good.section(u'$', 0, 0) + u'$' + QString(64, u'g'),
                                 QString(),
                                 code};
        for (const QString& stored : bad)
            QVERIFY2(!ServiceCodeMatches(stored, code), qPrintable(stored));
    }

    // The workstation's service code is compared in clear: equal texts only, whatever the
    // lengths and wherever they differ.
    void codesCompareEqualOnlyWhenTheSame() {
        // The pairs differ in length, at the first, a middle or the last character, or in case.
        // Two empty texts count as equal.
        const struct {
            const char* expected;
            const char* entered;
            bool equal;
        } cases[] = {
            {"*cyfdwf*", "*cyfdwf*", true},
            {"*cyfdwf*", "*cyfdwf", false},
            {"*cyfdwf*", "*cyfdwf**", false},
            {"*cyfdwf*", "*CYFDWF*", false},
            {"*cyfdwf*", "", false},
            {"", "", true},
            {"", "*", false},
            {"*cyfdwf*", "xcyfdwf*", false},
            {"*cyfdwf*", "*cyfdwfx", false},
            {"код-7", "код-7", true},
            {"код-7", "кoд-7", false}, // a Latin o in the middle
            {"*c*", "*c**c*", false},  // the entry repeats the code
        };
        for (const auto& c : cases)
            QVERIFY2(AccessCodesEqual(QString::fromUtf8(c.expected),
                                      QString::fromUtf8(c.entered)) == c.equal,
                     c.entered);
    }
};

QTEST_GUILESS_MAIN(AccessCodeTest)
#include "access_code_test.moc"
