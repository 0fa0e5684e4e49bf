// The kardeno executable itself in batch mode: no display, exit codes, German messages on stderr.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProcessRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// Starts the built executable without any variable that names a display or a platform plugin and
// waits up to 60 seconds. The function returns a value, so a timeout is reported with EXPECT and
// the caller goes on with what was read.
ProcessRun runKardeno(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KARDENO_BIN_DIR "/kardeno"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(BatchProcess, RunsWithoutADisplay)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Kunden.ADR"));
    // One record of 542 blanks with just a number and a name in it.
    QByteArray record(542, ' ');
    // The length is given because a plain literal would be cut at the NUL, which has to be in the
    // record to end the field.
    record.replace(0, 2, QByteArray("7\0", 2));
    record.replace(100, 7, QByteArray("M\xFCller\0", 7));
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(record);
    file.close();

    ProcessRun r = runKardeno({QStringLiteral("list"), QStringLiteral("--db"), db, QStringLiteral("--program-dir"),
                               dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    // The row follows the header, so only the end is compared. The single byte FC comes out as a
    // UTF-8 ü, and fields of nothing but blanks come out empty.
    EXPECT_TRUE(r.out.endsWith("0\t7\t\t\t\tMüller\t\t\t\t\t\t\t\t\t\t\t\t\n")) << r.out.constData();

    QFile broken(dir.filePath(QStringLiteral("Kaputt.ADR")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // 17 bytes are not a multiple of the 542 of a record, so the file is refused with status 1 and
    // nothing is listed.
    broken.write("kein Datenbestand");
    broken.close();
    r = runKardeno({QStringLiteral("list"), QStringLiteral("--db"), broken.fileName()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Dies ist keine ZEK-Kardeno")) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty());

    // A wrong call gives status 2 and repeats the usage line of the command.
    r = runKardeno({QStringLiteral("list"), QStringLiteral("--format"), QStringLiteral("yaml")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("Aufruf: kardeno list")) << r.err.constData();

    r = runKardeno({QStringLiteral("help")});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("Aufruf: kardeno BEFEHL"));
}

// Texts that come from Qt, such as the cause of a file that cannot be written, are German too.
TEST(BatchProcess, SystemErrorTextsAreGerman)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Kunden.ADR"));
    // Filled with NUL instead of blanks, so each text put in is already ended.
    QByteArray record(542, '\0');
    record.replace(0, 1, "7");
    record.replace(100, 5, "Meier");
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(record);
    file.close();
    QFile form(dir.filePath(QStringLiteral("Name.FOR")));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.write("{KUNDEN.NAME}\r\n");
    form.close();

    // The directory "fehlt" is never created, so the system refuses to open the output and its own
    // error text has to appear in the message.
    const QString pdf = dir.filePath(QStringLiteral("fehlt/Ausgabe.pdf"));
    const ProcessRun r = runKardeno({QStringLiteral("print"), QStringLiteral("--db"), db, QStringLiteral("--form"),
                                     form.fileName(), QStringLiteral("--record"), QStringLiteral("0"),
                                     QStringLiteral("--pdf"), pdf, QStringLiteral("--program-dir"), dir.path()});
    EXPECT_EQ(r.status, 1);
    const QString err = QString::fromUtf8(r.err);
    EXPECT_TRUE(err.contains(QStringLiteral("kann nicht geschrieben werden: Datei oder Verzeichnis nicht gefunden")))
        << r.err.constData();
    // The German text could stand beside the English one, so the latter is ruled out as well.
    EXPECT_FALSE(err.contains(QStringLiteral("No such file"))) << r.err.constData();
}

} // namespace
