// The hidden key sequence: nineteen presses from a Z, compared by their key codes.

#include "workstation/hidden_sequence.h"

#include <QtTest>

#include <vector>

using namespace kovl;

namespace {

// Shift is a press of its own in the middle of the letters: five letters, Shift, then thirteen
// letters make nineteen.
const std::vector<int> kSequenceKeys = {Qt::Key_Z,     Qt::Key_K, Qt::Key_O, Qt::Key_V, Qt::Key_L,
                                        Qt::Key_Shift, Qt::Key_S, Qt::Key_E, Qt::Key_R, Qt::Key_V,
                                        Qt::Key_I,     Qt::Key_C, Qt::Key_E, Qt::Key_M, Qt::Key_A,
                                        Qt::Key_S,     Qt::Key_T, Qt::Key_E, Qt::Key_R};

QList<int> Keys(std::vector<int> keys) {
    return QList<int>(keys.begin(), keys.end());
}

} // namespace

class HiddenSequenceTest : public QObject {
    Q_OBJECT
  private slots:
    // The stored sequence is the decimal key codes run together without separators. The 18 letters
    // have two-digit codes and Qt::Key_Shift is 16777248, eight digits, so the length is 18 * 2 +
    // 8 = 44.
    void defaultSequenceIsNineteenPressesOf44Digits() {
        QCOMPARE(int(kSequenceKeys.size()), kHiddenSequencePresses);
        QString digits;
        for (int key : kSequenceKeys)
            digits += QString::number(key);
        QCOMPARE(digits.size(), 44);
        QCOMPARE(digits, QString::fromLatin1(kDefaultHiddenSequence));
    }

    void hiddenSequence_data() {
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<QList<int>>("completedAt"); // press indexes that return true

        const QList<int> seq = Keys(kSequenceKeys);
        // Indexes count from 0, so the nineteenth press is 18; noise in front shifts it, as in the
        // next row with 2 + 18 = 20.
        QTest::newRow("exact sequence") << seq << QList<int>{18};
        QTest::newRow("noise before the Z")
            << (QList<int>{Qt::Key_A, Qt::Key_1} + seq) << QList<int>{20};
        QList<int> wrongLast = seq;
        wrongLast.back() = Qt::Key_Q;
        QTest::newRow("wrong 19th key") << wrongLast << QList<int>{};
        QTest::newRow("eighteen keys") << seq.mid(0, 18) << QList<int>{};
        // After seven right keys an E is due, but a Z arrives. It must count as the first press of
        // a new attempt, not just as a mismatch, so the match falls on 7 + 18 = 25.
        QTest::newRow("Z in the middle restarts") << (seq.mid(0, 7) + seq) << QList<int>{7 + 18};
        QList<int> withoutZ = seq;
        withoutZ.front() = Qt::Key_X;
        QTest::newRow("no Z, no recording") << withoutZ << QList<int>{};
        QTest::newRow("twice in a row") << (seq + seq) << QList<int>{18, 37};
        // Nineteen more presses follow the match, none of them a Z, so a recorder that kept
        // recording without a new Z would have enough keys to compare again.
        QTest::newRow("keys after a match compare nothing")
            << (seq + seq.mid(1) + QList<int>{Qt::Key_R}) << QList<int>{18};
        QTest::newRow("after a mismatch the next Z starts afresh")
            << (wrongLast + seq) << QList<int>{19 + 18};
        // A mismatch stops recording: the keys that follow do not restart it without a Z.
        QTest::newRow("mismatch then the tail") << (wrongLast + seq.mid(1)) << QList<int>{};
    }

    void hiddenSequence() {
        QFETCH(QList<int>, presses);
        QFETCH(QList<int>, completedAt);
        // Each data row gets a new recorder, so no half-recorded attempt carries over. Comparing
        // the whole list of indexes catches a match that is missing, early or repeated.
        HiddenSequenceRecorder recorder{QString::fromLatin1(kDefaultHiddenSequence)};
        QList<int> completed;
        for (int i = 0; i < presses.size(); ++i)
            if (recorder.Press(presses[i]))
                completed << i;
        QCOMPARE(completed, completedAt);
    }
};

// The recorder works on plain key codes, so a core application without a display is enough.
QTEST_GUILESS_MAIN(HiddenSequenceTest)
#include "hidden_sequence_test.moc"
