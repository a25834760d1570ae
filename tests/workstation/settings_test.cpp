// KOVL.INI as the workstation reads and writes it: the service access code is a setting read
// back in clear (it goes to the recorder), so the file is its owner's alone.

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/ini_file.h"
#include "qtui/text_conversion.h"
#include "workstation/settings.h"

using namespace kovl;

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

void Write(const fs::path& path, const std::string& cp1251) {
    std::ofstream(path, std::ios::binary) << cp1251;
}

fs::perms Permissions(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
  private slots:
    void serviceCodeDefaultsAndIsReadBack() {
        QTemporaryDir dir;
        const fs::path ini = ToPath(dir.filePath(QStringLiteral("KOVL.INI")));
        QCOMPARE(LoadSettings(ini).serviceCode, std::string("*cyfdwf*"));

        const struct {
            const char* stored;
            const char* expected;
        } cases[] = {
            {"novyi-7", "novyi-7"},
            {"*cyfdwf*", "*cyfdwf*"},
            {"12345678", "12345678"},
            {"\xEA\xEE\xE4", "код"}, // Windows-1251 in the file
            {"", "*cyfdwf*"},
            // Longer than the recorder's 8-byte field (for example the hash an earlier version
            // kept): not a code that could be sent, so the default stands.
            {"123456789", "*cyfdwf*"},
            {"82c471ce66124829$7164865140c1f0ba74c370ef0ce857060dc3e461c9ff80571a0fa39d92e0c678",
             "*cyfdwf*"},
        };
        for (const auto& c : cases) {
            Write(ini, std::string("[Main]\r\nServiceCode=") + c.stored + "\r\n");
            QCOMPARE(LoadSettings(ini).serviceCode, std::string(c.expected));
        }
    }

    // Whoever put the code into a file readable by others gets it made the owner's alone.
    void aFileWithTheCodeIsMadeOwnerOnly() {
        QTemporaryDir dir;
        const fs::path ini = ToPath(dir.filePath(QStringLiteral("KOVL.INI")));
        Write(ini, "[Main]\r\nServiceCode=novyi-7\r\n");
        fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read);
        QCOMPARE(LoadSettings(ini).serviceCode, std::string("novyi-7"));
        QCOMPARE(Permissions(ini), kOwnerOnly);

        // Without a code the file is left as the user keeps it.
        const fs::path plain = ToPath(dir.filePath(QStringLiteral("PLAIN.INI")));
        Write(plain, "[Naladchik]\r\nFIO=x\r\n");
        fs::permissions(plain,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        (void)LoadSettings(plain);
        QCOMPARE(Permissions(plain), kOwnerOnly | fs::perms::group_read);
    }

    // Written at closing: owner-only, the code kept as the administrator wrote it.
    void closingKeepsTheCodeAndTheFileOwnerOnly() {
        QTemporaryDir dir;
        const fs::path ini = ToPath(dir.filePath(QStringLiteral("KOVL.INI")));
        Write(ini, "[Main]\r\nServiceCode=novyi-7\r\n");
        fs::permissions(ini,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        WorkstationSettings settings;
        settings.fio = "Иванов И.И.";
        QVERIFY(SaveAdjusterKeys(ini, settings).ok());
        QCOMPARE(Permissions(ini), kOwnerOnly);
        const WorkstationSettings back = LoadSettings(ini);
        QCOMPARE(back.serviceCode, std::string("novyi-7"));
        QCOMPARE(back.fio, std::string("Иванов И.И."));

        // A new file too.
        const fs::path fresh = ToPath(dir.filePath(QStringLiteral("NEW.INI")));
        QVERIFY(SaveAdjusterKeys(fresh, settings).ok());
        QCOMPARE(Permissions(fresh), kOwnerOnly);
    }

    void damagedFileGivesDefaultsAndSaysSo() {
        QTemporaryDir dir;
        const fs::path ini = ToPath(dir.filePath(QStringLiteral("KOVL.INI")));
        Write(ini, "[Main]\r\nNaladchik=x\r\n");
        QVERIFY(!LoadSettings(ini).damaged);
        Write(ini, std::string(4096, '\0'));
        const WorkstationSettings settings = LoadSettings(ini);
        QVERIFY(settings.damaged);
        QCOMPARE(settings.naladchikDefault, std::string("Мастер"));
        QCOMPARE(settings.serviceCode, std::string("*cyfdwf*"));
        QVERIFY(!LoadSettings(ToPath(dir.filePath(QStringLiteral("none.ini")))).damaged);
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
