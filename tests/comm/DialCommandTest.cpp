// kardeno dial: the bytes of a dial through a pty, the messages on stderr and the exit status.
#include "ModemTestSupport.h"

#include "cli/BatchMain.h"
#include "platform/ScriptedAlerts.h"
#include "settings/ConfigFile.h"
#include "settings/SettingIndex.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

// An address record with a Modem number, written from the file layout.
QByteArray addressWithModem(const QByteArray& name, const QByteArray& modem, const QByteArray& number = "1")
{
    // The record is 542 bytes long and starts out filled with blanks. Since put overwrites bytes
    // in place, its length stays the same as long as each text and its zero byte fit behind their
    // offset.
    QByteArray r(542, ' ');
    // Writes a text and ends it with a zero byte: "Becker" at 100 fills bytes 100 to 105 and puts
    // the zero at 106. An empty text is just the zero byte.
    auto put = [&r](int offset, const QByteArray& text) {
        r.replace(offset, text.size(), text);
        r[offset + text.size()] = '\0';
    };
    put(0, number);
    put(100, name);
    put(508, modem);
    // Four bytes of 0xFF are the value -1 when read as a signed 32-bit number.
    for (int i = 0; i < 4; ++i)
        r[477 + i] = char(0xFF);
    return r;
}

struct BatchRun {
    int status;
    QByteArray out;
    QByteArray err;
};

class DialCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        coreApplication();
        ASSERT_TRUE(modem.ready());
        QFile file(database());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Record numbers count from zero: 0 has a modem number, 1 has none, and 2 has a number but
        // carries the deletion mark in its first field. The ö of that mark is the single byte F6,
        // not UTF-8.
        file.write(addressWithModem("Becker", "(0661) 12 34-5") + addressWithModem("Ohne", "") +
                   addressWithModem("Weg", "110", "**gel\xF6scht**"));
    }

    QString database() const { return dir.filePath(QStringLiteral("Kunden.ADR")); }

    // Runs the command inside the test process and catches both outputs in memory, so status,
    // output and error text can be checked together.
    BatchRun run(QStringList arguments)
    {
        arguments.prepend(QStringLiteral("dial"));
        // Appended last, so in the usage case that ends with --port the next argument is
        // --program-dir and not the end of the list.
        arguments << QStringLiteral("--program-dir") << dir.path();
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        const int status = runBatchCommand(arguments, out, err);
        return {status, out.data(), err.data()};
    }
    BatchRun dial(const QString& record)
    {
        return run({QStringLiteral("--db"), database(), QStringLiteral("--record"), record, QStringLiteral("--port"),
                    modem.device()});
    }

    // A configuration file in the program directory with some settings changed.
    void configure(const std::function<void(AppSettings&)>& change)
    {
        // Starts from the defaults on every call, so a test states just what differs from them and
        // changes of an earlier call are not carried over. The file goes to the directory that
        // run() passes as --program-dir.
        ScriptedAlerts alerts;
        AppContext context;
        context.alerts = &alerts;
        context.state.programDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        change(context.settings);
        saveSettings(context);
    }

    QTemporaryDir dir;
    FakeModem modem;
};

TEST_F(DialCommand, DialsTheModemNumberAndClosesThePortAsWeiterDoes)
{
    const BatchRun r = dial(QStringLiteral("0"));
    EXPECT_EQ(r.status, 0) << r.err.constData();
    // Brackets and blanks drop out of "(0661) 12 34-5" and the hyphen stays. No ";\r" follows: the
    // command ends as the carry-on button does, without hanging up.
    EXPECT_EQ(modem.received(), QByteArray("\r\rATDP06611234-5\r"));
    EXPECT_EQ(r.out, "Gewählt: 06611234-5\n");
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
}

TEST_F(DialCommand, UsesTheModemCommandsOfTheConfiguration)
{
    configure([](AppSettings& s) {
        s.settingTexts[SettingText::ModemInit1] = "ATZ";
        s.settingTexts[SettingText::DialPrefix] = "ATDT0,";
        s.settingTexts[SettingText::SerialProtocol] = "1";
    });
    const BatchRun r = dial(QStringLiteral("0"));
    EXPECT_EQ(r.status, 0) << r.err.constData();
    // The second initialisation command is still empty and sends its bare carriage return. The
    // comma survives because it belongs to the dial prefix; just the number is reduced to digits
    // and hyphens.
    EXPECT_EQ(modem.received(), QByteArray("ATZ\r\rATDT0,06611234-5\r"));
}

TEST_F(DialCommand, ReportsTheDialRoadsMessagesOnStderr)
{
    BatchRun r = dial(QStringLiteral("1"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Keine Modemnummer eingegeben!\n");
    EXPECT_EQ(modem.received(), QByteArray());

    // Calls run() directly, because dial() would name the working pty as the port.
    r = run({QStringLiteral("--db"), database(), QStringLiteral("--record"), QStringLiteral("0"),
             QStringLiteral("--port"), dir.filePath(QStringLiteral("kein-Modem"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("ACHTUNG: Fehler beim Zugriff auf\ndie serielle Schnittstelle!")) << r.err.constData();
    // Two messages arrive in order: the one about the port first, then the one about the failed
    // dial.
    EXPECT_TRUE(r.err.endsWith("die Schnittstelle!\nFehler bei beim Wählen!\n")) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty());

    configure([this](AppSettings& s) {
        s.settingTexts[SettingText::HandOverProgram] = QFile::encodeName(dir.filePath(QStringLiteral("fehlt")));
    });
    r = dial(QStringLiteral("0"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Ich kann das Übergabeprogramm\nnicht finden (siehe Einstellungen)!\n");
    // The hand-over program is looked for before anything is sent, so the modem gets no byte
    // although its port would work.
    EXPECT_EQ(modem.received(), QByteArray());
}

TEST_F(DialCommand, RefusesRecordsWithoutAnAddress)
{
    // Record 2 is marked as deleted, 3 is the first number past the end of the three records, and
    // 999 lies far beyond it. These are failures of the command with status 1, not usage errors
    // with status 2.
    for (const char* record : {"2", "3", "999"}) {
        const BatchRun r = dial(QString::fromLatin1(record));
        EXPECT_EQ(r.status, 1) << record;
        EXPECT_TRUE(r.err.startsWith("Unter der Satznummer")) << r.err.constData();
    }
    EXPECT_EQ(modem.received(), QByteArray());
}

TEST_F(DialCommand, WrongUsageExitsWithTwo)
{
    // In order: no record number, one that is no number, a negative one, --port without a value,
    // --port with an empty value, and an option the command does not know.
    const QList<QStringList> wrong{
        {QStringLiteral("--db"), database()},
        {QStringLiteral("--record"), QStringLiteral("eins")},
        {QStringLiteral("--record"), QStringLiteral("-1")},
        {QStringLiteral("--record"), QStringLiteral("0"), QStringLiteral("--port")},
        {QStringLiteral("--record"), QStringLiteral("0"), QStringLiteral("--port"), QString()},
        {QStringLiteral("--record"), QStringLiteral("0"), QStringLiteral("--baud"), QStringLiteral("9600")},
    };
    for (const QStringList& arguments : wrong) {
        const BatchRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains("Aufruf: kardeno dial")) << r.err.constData();
    }
    EXPECT_EQ(modem.received(), QByteArray());
}

TEST_F(DialCommand, TheProgramDialsWithoutADisplay)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both variables gone, the program has neither a display nor a chosen Qt platform to fall
    // back on. It has to run as a process of its own, since the test process already has its
    // application object.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KARDENO_BIN_DIR "/kardeno"),
                  {QStringLiteral("dial"), QStringLiteral("--db"), database(), QStringLiteral("--record"),
                   QStringLiteral("0"), QStringLiteral("--port"), modem.device(), QStringLiteral("--program-dir"),
                   dir.path()});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_EQ(modem.received(), QByteArray("\r\rATDP06611234-5\r"));
}

} // namespace
} // namespace kardeno::test
