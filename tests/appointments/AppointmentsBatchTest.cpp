/*
 * Checks the termine command, which lists the appointments of Termine.ADT as TSV, CSV or JSON.
 * Each test writes raw record bytes to that file in its own temporary directory, names the
 * directory with --program-dir and compares status, output and messages. Most runs call
 * runBatchCommand in the test process with buffers as output; the last test starts the built
 * executable. Because listing must not touch the data, some tests also compare the file's time,
 * bytes or absence afterwards.
 */
#include "AppointmentTestSupport.h"

#include "cli/BatchMain.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

struct BatchRun {
    int status;
    QByteArray out;
    QString err;
};

struct AppointmentsBatch : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Termine.ADT")); }

    // Replaces the whole file, so a test can call it again for its next case. The bytes reach the
    // disk when f is destroyed at the end, before a following run reads them. A failed ASSERT
    // leaves only this helper, not the test.
    void write(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Runs the command in this process. The options come after the command name and the program
    // directory. Messages are decoded from UTF-8 so that tests can search them for umlauts, while
    // the output stays raw bytes for exact comparison.
    BatchRun run(QStringList options) const
    {
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        QStringList arguments{QStringLiteral("termine"), QStringLiteral("--program-dir"), dir.path()};
        arguments += options;
        const int status = runBatchCommand(arguments, out, err);
        return {status, out.data(), QString::fromUtf8(err.data())};
    }
};

// Dates are counted from today, so the due tests hold on whatever day they run; day(-1) is
// yesterday in the form 16.06.1995.
QByteArray day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
}

TEST_F(AppointmentsBatch, ListsTheAppointmentsInFileOrder)
{
    // The 17 bytes replaced are as many as the new text has, so the info stays 200 bytes long and
    // ends in 183 x.
    QByteArray info(200, 'x');
    info.replace(0, 17, "Akte\r\nmit\tnehmen ");
    // Four records: 0 is listed, 1 is free, 2 has status 3 and is left out, 3 is listed. The index
    // therefore counts records in the file, not rows in the output. The literal of "eingerückt" is
    // split because the c after \xFC would otherwise be read as another hex digit.
    write(rawAppointment(0, "16.06.1995", "09:00:00",
                         "M\xFC"
                         "ller, Hans \"Hansi\"",
                         "Anruf  ", 1) +
          rawFree() + rawAppointment(3, "01.01.1995", "10:00:00", "anderer Status") +
          rawAppointment(0, "12.03.1996 vormittag", "",
                         "  einger\xFC"
                         "ckt",
                         info));
    // Taken before the first listing and compared after all three formats have run.
    const QDateTime modified = QFileInfo(path()).lastModified();

    const BatchRun tsv = run({});
    ASSERT_EQ(tsv.status, 0) << tsv.err.toStdString();
    // Line end and tab each become one blank, so the 200 bytes come out as 199 characters: 16 of
    // text and 183 x.
    const QString longInfo = QStringLiteral("Akte mit nehmen ") + QString(183, QLatin1Char('x'));
    // Blanks at the end of a value go, as in "Anruf  ", but those in front stay, as in "
    // eingerückt". Quotes stand as they are in TSV.
    EXPECT_EQ(tsv.out.toStdString(), QStringLiteral("index\tDatum\tZeit\tMitWem\tInfo\tQuittiert\n"
                                                    "0\t16.06.1995\t09:00:00\tMüller, Hans \"Hansi\"\tAnruf\t1\n"
                                                    "3\t12.03.1996 vormittag\t\t  eingerückt\t%1\t0\n")
                                         .arg(longInfo)
                                         .toStdString());

    const BatchRun csv = run({QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_EQ(csv.status, 0);
    // Only the value with quotes in it is quoted, with its inner quotes doubled. Leading blanks
    // need no quoting, and rows end in CRLF.
    EXPECT_EQ(csv.out.toStdString(), QStringLiteral("index,Datum,Zeit,MitWem,Info,Quittiert\r\n"
                                                    "0,16.06.1995,09:00:00,\"Müller, Hans \"\"Hansi\"\"\",Anruf,1\r\n"
                                                    "3,12.03.1996 vormittag,,  eingerückt,%1,0\r\n")
                                         .arg(longInfo)
                                         .toStdString());

    const BatchRun json = run({QStringLiteral("--format=json")});
    ASSERT_EQ(json.status, 0);
    QJsonParseError error;
    const QJsonArray rows = QJsonDocument::fromJson(json.out, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first.value(QStringLiteral("index")).toInt(), 0);
    EXPECT_EQ(first.value(QStringLiteral("MitWem")).toString(), QStringLiteral("Müller, Hans \"Hansi\""));
    EXPECT_EQ(first.value(QStringLiteral("Quittiert")).toInt(), 1);
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("Info")).toString(), longInfo);
    // Checked on the raw bytes, since QJsonObject sorts its keys and would hide the order in which
    // the columns are written.
    EXPECT_TRUE(json.out.startsWith("[\n{\"index\":0,\"Datum\":\"16.06.1995\",\"Zeit\":\"09:00:00\",\"MitWem\""));

    EXPECT_EQ(QFileInfo(path()).lastModified(), modified); // listing never writes
}

TEST_F(AppointmentsBatch, DueListsWhatTheAlarmWouldBringUpNow)
{
    // Records 0 to 7. Due are 0 (yesterday), 4 (today at midnight, past at any hour), 5 (today
    // without a time, with a blank after the date) and 6 (a date typed short). Not due are the
    // free record 1, the future ones 2 and 7, and the acknowledged one 3.
    QByteArray bytes = rawAppointment(0, day(-1), "23:59:59", "gestern") + rawFree() +
                       rawAppointment(0, day(1), "00:00:00", "morgen") +
                       rawAppointment(0, day(-3), "10:00:00", "quittiert", "", 1) +
                       rawAppointment(0, day(0), "00:00:00", "heute fr\xFCh") +
                       rawAppointment(0, day(0) + " ", "", "heute ohne Zeit") +
                       rawAppointment(0, "5.6.95", "10:00:00", "kurz getippt") +
                       rawAppointment(0, day(400), "00:00:00", "naechstes Jahr");
    // Records 8 to 107, all due. With the seven appointments before them that makes 107, more than
    // the 101 that are watched, so the limit takes effect.
    for (int i = 0; i < 100; ++i)
        bytes += rawAppointment(0, day(-2), "10:00:00", "viele");
    write(bytes);
    const BatchRun due = run({QStringLiteral("--due")});
    ASSERT_EQ(due.status, 0) << due.err.toStdString();
    const QList<QByteArray> lines = due.out.split('\n');
    // Header, 4 due ones before the many, then the many up to the 101st watched appointment, and the last "\n".
    ASSERT_EQ(lines.size(), 1 + 4 + (101 - 7) + 1);
    EXPECT_TRUE(lines[1].startsWith("0\t"));
    EXPECT_TRUE(lines[2].contains("heute fr\xC3\xBCh"));
    EXPECT_TRUE(lines[3].contains("heute ohne Zeit"));
    EXPECT_TRUE(lines[4].contains("kurz getippt"));
    EXPECT_TRUE(lines[5].startsWith("8\t"));
    // The acknowledged and future appointments use up places among the 101, the free record does
    // not. So 94 of the many are listed, records 8 to 101. The last piece of the split is empty,
    // hence size() - 2.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("101\t"));
}

TEST_F(AppointmentsBatch, MissingDamagedAndWrongUsage)
{
    // A missing file counts as an empty list: status 0 and just the header, or an empty array in
    // JSON.
    const BatchRun missing = run({});
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.out, "index\tDatum\tZeit\tMitWem\tInfo\tQuittiert\n");
    EXPECT_FALSE(QFileInfo::exists(path())); // listing never creates the file
    EXPECT_EQ(run({QStringLiteral("--format"), QStringLiteral("json")}).out, "[]\n");

    // A cut-off tail: the whole records are listed, as the desktop program shows them, with a warning.
    const QByteArray damaged = rawAppointment(0, "01.01.1995", "10:00:00", "x") + rawFree() +
                               rawAppointment(0, "02.01.1995", "11:00:00", "y") + "abc";
    write(damaged);
    const BatchRun cut = run({});
    EXPECT_EQ(cut.status, 0) << cut.err.toStdString();
    EXPECT_EQ(cut.out, "index\tDatum\tZeit\tMitWem\tInfo\tQuittiert\n"
                       "0\t01.01.1995\t10:00:00\tx\t\t0\n"
                       "2\t02.01.1995\t11:00:00\ty\t\t0\n");
    // The warning gives the length of the incomplete rest, here the 3 bytes of "abc", and the
    // status stays 0.
    EXPECT_TRUE(cut.err.contains(QStringLiteral("3 Bytes"))) << cut.err.toStdString();
    EXPECT_TRUE(cut.err.contains(QStringLiteral("übergangen"))) << cut.err.toStdString();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
    f.close();

    write("abc"); // less than one record: nothing to list
    const BatchRun shortFile = run({QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(shortFile.status, 0);
    EXPECT_EQ(shortFile.out, "[]\n");
    EXPECT_TRUE(shortFile.err.contains(QStringLiteral("übergangen"))) << shortFile.err.toStdString();

    // A wrong call gives status 2, unlike a damaged file, which is listed as far as possible.
    EXPECT_EQ(run({QStringLiteral("--format"), QStringLiteral("xml")}).status, 2);
    EXPECT_EQ(run({QStringLiteral("--bald")}).status, 2);
}

// The executable itself, without a display.
TEST_F(AppointmentsBatch, TheProgramListsWithoutADisplay)
{
    write(rawAppointment(0, day(-1), "10:00:00", "gestern") + rawAppointment(0, day(1), "10:00:00", "morgen"));
    auto runProgram = [this](const QStringList& options) {
        QProcess process;
        // The rest of the environment is inherited. Both variables go so that the program can rely
        // neither on a display nor on a platform plugin chosen from outside.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KARDENO_BIN_DIR "/kardeno"),
                      QStringList{QStringLiteral("termine"), QStringLiteral("--program-dir"), dir.path()} + options);
        // EXPECT, because ASSERT cannot be used in a lambda that returns a value. Exit code and
        // output are read only after the program has ended, so they are complete.
        EXPECT_TRUE(process.waitForFinished(60000));
        return std::make_tuple(process.exitCode(), process.readAllStandardOutput(),
                               QString::fromUtf8(process.readAllStandardError()));
    };
    const auto [status, out, err] = runProgram({QStringLiteral("--due")});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "index\tDatum\tZeit\tMitWem\tInfo\tQuittiert\n0\t" + day(-1) + "\t10:00:00\tgestern\t\t0\n");
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();

    // The blanks are too few for another record, so even a rest without any text is reported, with
    // its 341 bytes.
    write(rawAppointment(0, day(-1), "10:00:00", "gestern") + QByteArray(341, ' '));
    const auto [cutStatus, cutOut, cutErr] = runProgram({});
    EXPECT_EQ(cutStatus, 0);
    EXPECT_EQ(cutOut, "index\tDatum\tZeit\tMitWem\tInfo\tQuittiert\n0\t" + day(-1) + "\t10:00:00\tgestern\t\t0\n");
    EXPECT_TRUE(cutErr.contains(QStringLiteral("341 Bytes"))) << cutErr.toStdString();
}

} // namespace
} // namespace kardeno::test
