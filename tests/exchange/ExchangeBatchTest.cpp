// kardeno import and kardeno export as the command line gives them.
#include "cli/BatchMain.h"
#include "../ScopedEnvironment.h"
#include "db/AddressRecord.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace kardeno;

namespace {

// What one call leaves behind: its exit status and both output streams, decoded as UTF-8 so that
// they compare with texts holding umlauts.
struct BatchRun {
    int status;
    QString out;
    QString err;
};

// Gives each test its own directory, which serves as program directory, as TEMP and as the place
// of the database. dir must stay the first member: db and temp are initialised from it, and it is
// destroyed after them.
struct ExchangeBatch : ::testing::Test {
    QTemporaryDir dir;
    // Only a path: the file is not there until an import or write() creates it.
    QString db = dir.filePath(QStringLiteral("Kunden.ADR"));
    const test::ScopedEnvironment temp{"TEMP", QFile::encodeName(dir.path())};

    // Runs the command inside the test process, with buffers in place of the standard streams. The
    // program directory is appended here, so the cases leave it out.
    BatchRun run(QStringList arguments)
    {
        arguments << QStringLiteral("--program-dir") << dir.path();
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        const int status = runBatchCommand(arguments, out, err);
        return {status, QString::fromUtf8(out.data()), QString::fromUtf8(err.data())};
    }
    // Replaces a file of the same name and returns its full path. The file is closed on return, so
    // the bytes are on disk before a run reads them.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    // A file that cannot be opened reads as empty, so a size of 0 covers both a missing and an
    // empty database.
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Records lie back to back without a file header, so record index, counted from 0, begins at
    // index * Size.
    QByteArray field(int index, AddressRecord::Field f)
    {
        AddressRecord record;
        record.bytes = read(db).mid(index * AddressRecord::Size, AddressRecord::Size);
        return record.trimmed(f);
    }
};

TEST_F(ExchangeBatch, ImportMapsFieldsAndDefaultsThenExportWritesThem)
{
    // The first line names the fields and each later line fills them in the same order. The bytes
    // are ANSI, as the import expects them.
    const QString in = write(QStringLiteral("in.txt"), toAnsi(QStringLiteral("Nr|Nachname|Ort|\nK1|Müller|Fulda|\n"
                                                                             "K2|Weiß|Köln|\n")));
    // --map takes the address field on the left and the import field on the right, and its value
    // may be the next argument or follow an equals sign. --default gives an address field a fixed
    // text that comes from no import field.
    BatchRun r = run({QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--format"),
                      QStringLiteral("word"), QStringLiteral("--file"), in, QStringLiteral("--separator"),
                      QStringLiteral("|"), QStringLiteral("--map"), QStringLiteral("Kundennummer=Nr"),
                      QStringLiteral("--map"), QStringLiteral("Name=Nachname"), QStringLiteral("--map=Ort=Ort"),
                      QStringLiteral("--default"), QStringLiteral("1. Zusatz=Stammkunde")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("2 Adresse(n) importiert"))) << r.out.toStdString();
    EXPECT_EQ(field(0, AddressRecord::Kundennummer), "K1");
    EXPECT_EQ(field(1, AddressRecord::Name), toAnsi(QStringLiteral("Weiß")));

    const QString out = dir.filePath(QStringLiteral("out.csv"));
    // The search for "köln" finds the stored "Köln", so it ignores case for umlauts too; K1 from
    // Fulda stays out of the export.
    r = run({QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--definition"),
             QStringLiteral(KARDENO_SOURCE_DIR "/forms/Ku_ASCK.EXP"), QStringLiteral("--search"),
             QStringLiteral("Ort=köln"), QStringLiteral("--oem"), QStringLiteral("--out"), out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Lines end in CR LF. Splitting at LF leaves the CR on each line and an empty piece after the
    // last, so three pieces mean one line before the record, the record and the empty rest.
    const QList<QByteArray> lines = read(out).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], ansiToOemText(toAnsi(QStringLiteral("K2,,,,Weiß,,,,Köln,,,,,,,1,0,,Stammkunde,,,,,\r"))));
}

// An import field goes to one address field: naming it in two --map options would fill only one of them, so the call
// is refused as wrong usage, naming the field, and nothing is imported. Names that the file cuts to the same first
// 11 characters name the same field.
TEST_F(ExchangeBatch, OneImportFieldMappedTwiceIsRefused)
{
    // "Kundennummer_alt" is cut to the 11 characters "Kundennumme". "Kundennummer_neu" is cut to
    // the same, so it names this column although the file has no field spelled that way.
    const QString in = write(QStringLiteral("in.txt"), "Kundennummer_alt;BETRAG;Name;\n1;5;Meier;\n");
    struct Case {
        const char* name;
        QStringList maps;
        // The field as the message must name it: in the file's spelling, also when the options
        // wrote "betrag" and "Betrag".
        QString field;
    };
    const QList<Case> cases = {
        {"SameName", {QStringLiteral("Umsatz=BETRAG"), QStringLiteral("VK=BETRAG")}, QStringLiteral("BETRAG")},
        {"CaseBlind",
         {QStringLiteral("Umsatz=betrag"), QStringLiteral("Name=Name"), QStringLiteral("VK=Betrag")},
         QStringLiteral("BETRAG")},
        {"SameFirstElevenCharacters",
         {QStringLiteral("Kundennummer=Kundennummer_alt"), QStringLiteral("Zusatznummer=Kundennummer_neu")},
         QStringLiteral("Kundennumme")},
    };
    for (const Case& c : cases) {
        QStringList arguments{QStringLiteral("import"), QStringLiteral("--db"),   db, QStringLiteral("--format"),
                              QStringLiteral("word"),   QStringLiteral("--file"), in};
        for (const QString& map : c.maps)
            arguments << QStringLiteral("--map") << map;
        const BatchRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << c.name << "\n" << r.err.toStdString();
        // first() and last() are the two options that clash. In CaseBlind the harmless Name=Name
        // stands between them and is not asked for.
        EXPECT_TRUE(r.err.contains(QStringLiteral("Feld \"%1\"").arg(c.field)) && r.err.contains(c.maps.first()) &&
                    r.err.contains(c.maps.last()))
            << c.name << "\n"
            << r.err.toStdString();
        EXPECT_EQ(read(db).size(), 0) << c.name;
    }

    // Two import fields into one address field stay allowed: the later one in the file wins.
    const BatchRun r = run({QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--format"),
                            QStringLiteral("word"), QStringLiteral("--file"), in, QStringLiteral("--map"),
                            QStringLiteral("Name=Name"), QStringLiteral("--map"), QStringLiteral("Name=BETRAG")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // BETRAG holds 5 and its option comes last, yet Name stands later in the file: "Meier" shows
    // that the order of the options does not matter.
    EXPECT_EQ(field(0, AddressRecord::Name), "Meier");
}

// A database that another import is writing: that program holds it alone, and its last record may be written only in
// part. The import says that the database is in use instead of calling it no address file, and writes nothing.
TEST_F(ExchangeBatch, ImportIntoADatabaseAnotherImportWritesIsRefusedAsBusy)
{
    // One record and 100 bytes more, like a file whose last record is still being written.
    const QByteArray halfWritten(AddressRecord::Size + 100, ' ');
    write(QStringLiteral("Kunden.ADR"), halfWritten);
    const QString in = write(QStringLiteral("in.txt"), "Name;\nMeier;\n");
    // A flock lock belongs to the opened file, not to the process, so this one also shuts out an
    // import that opens the database again within the same process. LOCK_NB makes the test fail at
    // once instead of waiting if the lock cannot be had.
    const int otherImport = ::open(QFile::encodeName(db).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(otherImport, LOCK_EX | LOCK_NB), 0);
    const BatchRun r = run({QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--format"),
                            QStringLiteral("word"), QStringLiteral("--file"), in, QStringLiteral("--map"),
                            QStringLiteral("Name=Name")});
    ::close(otherImport);
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("von einem anderen Programm benutzt!")) && r.err.contains(db))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("keine ZEK-Kardeno"))) << r.err.toStdString();
    EXPECT_EQ(read(db), halfWritten);
}

TEST_F(ExchangeBatch, ExportOfAListFileAndOfAll)
{
    // In this format the values come first and the field name last: A, B and C are three records
    // of the one field Name.
    const QString in = write(QStringLiteral("in.K"), "1,3,0,0\r\nA\r\nB\r\nC\r\nName\r\n");
    ASSERT_EQ(run({QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--format"),
                   QStringLiteral("profidata"), QStringLiteral("--file"), in, QStringLiteral("--map"),
                   QStringLiteral("Firma=Name")})
                  .status,
              0);
    const QString def = write(QStringLiteral("n.EXP"), "{LISTE.[KUNDEN.FIRMA]}");
    // The last two lines choose records 2 and 0, counted from 0, and the export keeps their order:
    // C, then A. The first line yields no address.
    const QString list = write(QStringLiteral("list.TMP"), "0\r\n2\r\n0\r\n");
    const QString out = dir.filePath(QStringLiteral("o.txt"));
    EXPECT_EQ(run({QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--definition"), def,
                   QStringLiteral("--list"), list, QStringLiteral("--out"), out})
                  .status,
              0);
    EXPECT_EQ(read(out), "C\r\nA\r\n");
    EXPECT_EQ(run({QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--definition"),
                   QStringLiteral("n.EXP"), QStringLiteral("--all"), QStringLiteral("--out"), out})
                  .status,
              0)
        << "a definition is also found beside the program";
    // The output file already held C and A from the run before; it is replaced, not appended to.
    EXPECT_EQ(read(out), "A\r\nB\r\nC\r\n");
}

TEST_F(ExchangeBatch, DamagedFileAndWrongUsage)
{
    QByteArray dbf = read(QStringLiteral(KARDENO_FIXTURES "/exchange/xbase_db4_cp1252.dbf"));
    // Byte 4 is the low byte of the record count in a dBase header, so the file now promises seven
    // records, more than it holds.
    dbf[4] = 7;
    const QString broken = write(QStringLiteral("b.dbf"), dbf);
    BatchRun r = run({QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--format"),
                      QStringLiteral("dbase"), QStringLiteral("--file"), broken, QStringLiteral("--map"),
                      QStringLiteral("Firma=FIRMA")});
    // Status 1 does not mean that nothing was written: the addresses read before the damage are in
    // the database and counted in the output.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Fehlerhafte Importdatei"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("2 Adresse(n) importiert"))) << "the records before stay";

    // A header line longer than the import reads is said once, with its place.
    const QString overlong = write(QStringLiteral("lang.txt"), QByteArray(70000, 'x') + ";\n1;\n");
    r = run({QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--format"), QStringLiteral("word"),
             QStringLiteral("--file"), overlong, QStringLiteral("--map"), QStringLiteral("Firma=x")});
    EXPECT_EQ(r.status, 1);
    // The text about missing fields must not appear, since it would be a second complaint about
    // the same line.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Fehlerhafte Importdatei")) &&
                r.err.contains(QStringLiteral("Zeile 1")) && !r.err.contains(QStringLiteral("nennt keine Felder")))
        << r.err.toStdString();

    struct UsageCase {
        QStringList arguments;
        // 2 stands for a call refused as wrong usage, such as an unknown format or address field.
        // 1 stands for a well-formed call that fails on its files, such as a missing file or a
        // field the file does not have.
        int status;
    };
    const QString file = QStringLiteral(KARDENO_FIXTURES "/exchange/xbase_db4_cp1252.dbf");
    // Among the wrong uses are an import without any --map, a separator of two characters, an
    // export that chooses no addresses, and one that gives both --all and --list.
    const QList<UsageCase> cases = {
        {{QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("excel"), QStringLiteral("--file"), file,
          QStringLiteral("--map"), QStringLiteral("Firma=FIRMA")},
         2},
        {{QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("dbase"), QStringLiteral("--file"), file},
         2},
        {{QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("dbase"), QStringLiteral("--file"), file,
          QStringLiteral("--map"), QStringLiteral("Firmenname=FIRMA")},
         2},
        {{QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("word"), QStringLiteral("--file"), file,
          QStringLiteral("--separator"), QStringLiteral(";;"), QStringLiteral("--map"), QStringLiteral("Firma=A")},
         2},
        {{QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("dbase"), QStringLiteral("--file"), file,
          QStringLiteral("--map"), QStringLiteral("Firma=GIBTSNICHT")},
         1},
        {{QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("dbase"), QStringLiteral("--file"),
          dir.filePath(QStringLiteral("fehlt.dbf")), QStringLiteral("--map"), QStringLiteral("Firma=FIRMA")},
         1},
        {{QStringLiteral("export"), QStringLiteral("--definition"), QStringLiteral("Ku_WORD.EXP"),
          QStringLiteral("--out"), dir.filePath(QStringLiteral("x"))},
         2},
        {{QStringLiteral("export"), QStringLiteral("--definition"), QStringLiteral("Ku_WORD.EXP"),
          QStringLiteral("--all"), QStringLiteral("--list"), file, QStringLiteral("--out"), dir.filePath(QStringLiteral("x"))},
         2},
        {{QStringLiteral("export"), QStringLiteral("--definition"), QStringLiteral("fehlt.EXP"), QStringLiteral("--all"),
          QStringLiteral("--out"), dir.filePath(QStringLiteral("x"))},
         1},
    };
    for (const UsageCase& c : cases) {
        QStringList arguments = c.arguments;
        // The database exists by now with the two addresses of the damaged file, so no export
        // fails for want of it.
        arguments << QStringLiteral("--db") << db;
        r = run(arguments);
        EXPECT_EQ(r.status, c.status) << arguments.join(QLatin1Char(' ')).toStdString() << "\n" << r.err.toStdString();
        // No refusal may be silent, whatever its status.
        EXPECT_FALSE(r.err.isEmpty());
    }
}

} // namespace
