// The import's record loop and its run over the database: defaults, flags, slots, special data, failures.
#include "../CaseName.h"
#include "../FileSizeLimit.h"
#include "ExchangeTestSupport.h"

#include "db/ProgressScope.h"
#include "exchange/MergeReader.h"
#include "platform/FileLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace kardeno;
using namespace kardeno::test;

namespace {

// Target numbers as the import's address field list counts them, the same that targetByName
// returns below. They are not the enumerators of AddressRecord, which the tests write with their
// class name: Ort is the target to import into, AddressRecord::Ort the field to read back.
constexpr int Kundennummer = 1, Firma = 4, Name = 5, Strasse = 7, Ort = 9, Kontakt = 14, Vk = 16, Rabatt = 17,
              Bank = 22, Bankleitzahl = 23, Kontonummer = 24;

// Joins the exchange test support with scripted dialogs. The dialogs belong to the fixture and
// keep their script and their records of what was shown from one import to the next within a test,
// so a test with several imports resets what it compares.
struct ImportRun : ExchangeFixture, ::testing::Test {
    ScriptedImportDialogs dialogs;

    // Imports word-processor merge data with ";" and the given field -> target pairs.
    ImportResult importWord(const QString& text, const QList<QPair<QByteArray, int>>& maps,
                            const QList<QPair<int, QByteArray>>& defaults = {})
    {
        // The text is stored as ANSI, since the import reads bytes and not Unicode.
        dialogs.file = writeAnsi(QStringLiteral("in.DOC"), text);
        // The script is kept in the dialogs after this function has returned, so it takes its own
        // copies of the pairs. References to the parameters would dangle if a later import in the
        // same test ran it again.
        dialogs.assign = [maps, defaults](FieldAssignment& assignment) {
            for (const auto& [field, target] : maps)
                map(assignment, field, target);
            for (const auto& [target, value] : defaults)
                assignment.setDefault(target, value);
        };
        return import(ImportFormat::Word, dialogs);
    }
};

TEST_F(ImportRun, DefaultsFillEveryAddressAndEmptyDefaultsReplaceTheClearingValues)
{
    // Ort has a default but no column, Kontakt and Umsatz have neither. The first is filled in
    // both addresses, the others end up empty, and the number is made from the slot because no
    // column supplies one: slots 0 and 1 give 1 and 2.
    const ImportResult result =
        importWord(QStringLiteral("Name;Strasse;\r\nMeier;Weg 1;\r\n\r\nSchulz;Gasse 2;\r\n"),
                   {{"Name", Name}, {"Strasse", Strasse}}, {{Ort, ansi("Fulda")}});
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Imported);
    EXPECT_EQ(result.stored, 2);
    ASSERT_EQ(recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const AddressRecord address = stored(i);
        EXPECT_EQ(address.trimmed(AddressRecord::Ort), "Fulda");
        EXPECT_EQ(address.trimmed(AddressRecord::Kundennummer), QByteArray::number(i + 1)) << "slot + first number";
        EXPECT_EQ(address.trimmed(AddressRecord::Kontakt), "") << "an empty default replaces today's date";
        EXPECT_EQ(address.trimmed(AddressRecord::Umsatz), "");
        EXPECT_EQ(address.specialLink(), -1);
    }
    EXPECT_EQ(stored(1).trimmed(AddressRecord::Name), "Schulz");
    EXPECT_FALSE(alerts.anyShown());
    // The progress window must be closed as often as it was opened, also on the failing runs
    // further down.
    EXPECT_EQ(progress.opened, 1);
    EXPECT_EQ(progress.closed, 1);
    EXPECT_EQ(progress.lastCurrent, progress.lastFinal) << "merge data progress: byte position of file size";
}

TEST_F(ImportRun, SuppliedNumberStaysSuppliedForTheWholeRun)
{
    // Assigning a column to the customer number turns the automatic numbers off for the whole
    // import, not just for rows with a value. The second row would otherwise get number 2 from its
    // slot.
    importWord(QStringLiteral("Nr;Name;\r\n12;Meier;\r\n;Schulz;\r\n"), {{"Nr", Kundennummer}, {"Name", Name}});
    EXPECT_EQ(stored(0).trimmed(AddressRecord::Kundennummer), "12");
    EXPECT_EQ(stored(1).trimmed(AddressRecord::Kundennummer), "") << "no number of its own, and none is made up";
}

TEST_F(ImportRun, NumberDefaultGivesEveryAddressThatNumber)
{
    // A default counts as supplied too, so no slot numbers are made. Both addresses get the same
    // number, and the import accepts the duplicate.
    importWord(QStringLiteral("Name;\r\nMeier;\r\nSchulz;\r\n"), {{"Name", Name}}, {{Kundennummer, "K7"}});
    EXPECT_EQ(stored(0).trimmed(AddressRecord::Kundennummer), "K7");
    EXPECT_EQ(stored(1).trimmed(AddressRecord::Kundennummer), "K7");
}

TEST_F(ImportRun, SpecialDataGoesToALinkedSpecialRecord)
{
    // The three rows cover the limits of the two numeric fields: VK 2.7 becomes 2 and 9 becomes 3,
    // Rabatt 150 becomes 99 and -5 becomes 0. The middle row has nothing but a name and must not
    // use up a special record.
    importWord(QStringLiteral("Name;Bank;BLZ;Konto;VK;Rabatt;\r\n"
                              "Meier;Sparkasse Fulda;53050180;12345;2.7;150;\r\n"
                              "Schulz;;;;;;\r\n"
                              "Weiß;Volksbank;1;2;9;-5;\r\n"),
               {{"Name", Name}, {"Bank", Bank}, {"BLZ", Bankleitzahl}, {"Konto", Kontonummer}, {"VK", Vk},
                {"Rabatt", Rabatt}});
    ASSERT_EQ(recordCount(), 3);
    const AddressRecord meier = stored(0);
    ASSERT_EQ(meier.specialLink(), 0);
    SpecialRecord special = storedSpecial(0);
    // The link runs both ways: the address stores the index of its special record, and the special
    // record the index of its owner.
    EXPECT_EQ(special.owner(), 0);
    EXPECT_EQ(special.field(SpecialRecord::Bank).trimmed(), "Sparkasse Fulda");
    EXPECT_EQ(special.field(SpecialRecord::Bankleitzahl).trimmed(), "53050180");
    EXPECT_EQ(special.field(SpecialRecord::Kontonummer).trimmed(), "12345");
    EXPECT_EQ(special.vk(), 2) << "fraction cut";
    EXPECT_EQ(special.rabatt(), 99) << "limited to 99";

    EXPECT_EQ(stored(1).specialLink(), -1) << "only blank values above Umsatz: no special record";
    // Address 2 gets special record 1 because address 1 took none. The two files count separately,
    // so an address index must not be used to find its special data.
    ASSERT_EQ(stored(2).specialLink(), 1);
    special = storedSpecial(1);
    EXPECT_EQ(special.owner(), 2);
    EXPECT_EQ(special.vk(), 3);
    EXPECT_EQ(special.rabatt(), 0);
}

TEST_F(ImportRun, FreeSlotsAreReusedFromTheCurrentRecordOn)
{
    {
        // The inner block ends this database object before the import opens the same files. It
        // leaves five addresses with the numbers 1 to 5, of which slot 2 is then freed.
        AddressDatabase db(context);
        for (int i = 0; i < 5; ++i) {
            db.address.bytes = rawAddress(QByteArray::number(i + 1), "Alt " + QByteArray::number(i));
            db.newSlot = true;
            db.writeAddress(i);
        }
        db.deleteAddress(2);
    }
    // The search for free slots starts at the current record, so it is set to the beginning here
    // to bring slot 2 into reach.
    context.state.currentRecord = 0;
    importWord(QStringLiteral("Name;\r\nNeu A;\r\nNeu B;\r\n"), {{"Name", Name}});
    // Five slots plus two addresses, one of which goes into the freed slot, make six. The second
    // finds no further gap and is appended as slot 5.
    ASSERT_EQ(recordCount(), 6);
    EXPECT_EQ(stored(2).trimmed(AddressRecord::Name), "Neu A");
    // The number follows the slot and not the order of import: slot 2 gives 3, the number the
    // deleted address had.
    EXPECT_EQ(stored(2).trimmed(AddressRecord::Kundennummer), "3");
    EXPECT_EQ(stored(5).trimmed(AddressRecord::Name), "Neu B");
    // After the import the current record is the slot of the last address stored.
    EXPECT_EQ(context.state.currentRecord, 5);
}

TEST_F(ImportRun, AlmostEmptyAddressesAreLeftOutWithoutAQuestion)
{
    // The first row has a town and a bank but no name, which is not enough for an address. It is
    // counted as refused, asks nothing and takes no slot, so Meier lands in slot 0.
    const ImportResult result = importWord(QStringLiteral("Name;Ort;Bank;\r\n;Fulda;Sparkasse;\r\nMeier;Köln;;\r\n"),
                                           {{"Name", Name}, {"Ort", Ort}, {"Bank", Bank}});
    EXPECT_EQ(result.stored, 1);
    EXPECT_EQ(result.refused, 1);
    EXPECT_FALSE(alerts.anyShown());
    ASSERT_EQ(recordCount(), 1);
    EXPECT_EQ(stored(0).trimmed(AddressRecord::Name), "Meier");
    AddressDatabase db(context);
    // Order matters here: the decision to leave an address out has to fall before its special data
    // is written, or a special record without an owner would remain.
    EXPECT_EQ(db.specialCount(), 0) << "the left-out address's special data is not written either";
}

TEST_F(ImportRun, LaterFieldWithTheSameTargetWinsAndValuesAreCutToTheirRoom)
{
    const QString longName = QString(70, QLatin1Char('F'));
    importWord(QStringLiteral("A;B;\r\n%1;Zweite;\r\n").arg(longName), {{"A", Firma}, {"B", Name}});
    // Both columns go to the same target. They are applied in file order, so B overwrites A. This
    // is the second import, and its address follows the first one in slot 1.
    importWord(QStringLiteral("A;B;\r\nErste;Zweite;\r\n"), {{"A", Name}, {"B", Name}});
    // Compared without trimming: 70 letters are cut to the 60 the field holds and fill it
    // completely, with nothing running over into the next field.
    EXPECT_EQ(stored(0).field(AddressRecord::Firma), QByteArray(60, 'F'));
    EXPECT_EQ(stored(1).trimmed(AddressRecord::Name), "Zweite");
}

TEST_F(ImportRun, NoAssignedFieldStoresNothing)
{
    // A default alone is not enough. Without an assigned column the records would all be the same
    // address made of defaults, so nothing is stored.
    const ImportResult result = importWord(QStringLiteral("Name;\r\nMeier;\r\n"), {}, {{Name, "Vorgabe"}});
    EXPECT_EQ(result.stored, 0);
    EXPECT_EQ(recordCount(), 0);
}

TEST_F(ImportRun, DamagedFileShowsMessage51AndKeepsTheRecordsBefore)
{
    QFile fixtureFile(QStringLiteral(KARDENO_FIXTURES "/exchange/xbase_db4_cp1252.dbf"));
    ASSERT_TRUE(fixtureFile.open(QIODevice::ReadOnly));
    QByteArray broken = fixtureFile.readAll();
    broken[4] = 9; // nine records promised, three there (one of them deleted)
    // The damaged copy goes to the test's own folder; the shared fixture stays as it is for the
    // other tests.
    dialogs.file = path(QStringLiteral("broken.DBF"));
    writeFile(dialogs.file, broken);
    dialogs.assign = [](FieldAssignment& assignment) { map(assignment, "FIRMA", Firma); };
    ImportResult result = import(ImportFormat::DBase, dialogs);
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Damaged);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::ImportFailed));
    EXPECT_EQ(alerts.shown()[0].buttons, buttonSetCaptions(ButtonSet::Cancel));
    // The damage shows only after the last record that is there, when the two good addresses have
    // been stored already. They are not taken back, so the outcome Damaged does not mean an
    // unchanged database.
    EXPECT_EQ(recordCount(), 2) << "the records before the damage stay";
    EXPECT_EQ(progress.closed, progress.opened);

    // A further import works.
    alerts.clear();
    // Shows that the failed run left no lock, file or progress window behind that would hinder the
    // next one. The new address follows the two kept ones in slot 2.
    result = importWord(QStringLiteral("Name;\r\nNeu;\r\n"), {{"Name", Name}});
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Imported);
    EXPECT_EQ(stored(2).trimmed(AddressRecord::Name), "Neu");
    EXPECT_FALSE(alerts.anyShown());
}

TEST_F(ImportRun, OverlongLineIsReportedWithItsPlaceAndTheRecordsBeforeStay)
{
    const QString overlong(MergeLineReader::MaxLineLength + 1, QLatin1Char('L'));
    ImportResult result = importWord(
        QStringLiteral("Name;\r\nMeier;\r\n") + overlong + QStringLiteral(";\r\nSchulz;\r\n"), {{"Name", Name}});
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Damaged);
    ASSERT_EQ(alerts.shown().size(), 1);
    // The note of the reader is appended to the general message after a vertical bar. The dBase
    // case above has no note, and its text is the message alone.
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::ImportFailed) +
                                          QStringLiteral("|Die Zeile 3 der Importdatei ist länger als 65536 Zeichen."));
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(stored(0).trimmed(AddressRecord::Name), "Meier");

    // An overlong header: reported the same way, nothing to assign.
    alerts.clear();
    // The first import has filled the list of names seen. It is emptied so that the check below
    // can show that no assignment window came up for the second one.
    dialogs.seenNames.clear();
    result = importWord(overlong + QStringLiteral(";\r\nMeier;\r\n"), {});
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Damaged);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].text.startsWith(messageText(Message::ImportFailed)))
        << alerts.shown()[0].text.toStdString();
    EXPECT_TRUE(dialogs.seenNames.isEmpty());
    EXPECT_EQ(recordCount(), 1);
}

// Another program that has the database open holds a shared lock on a file of its own; an import then writes
// nothing (FileBusyError, reported with message 72), whether that program was there before the file dialog or came
// while the fields were assigned. This program's own lock on its open database, as the desktop program holds it,
// is joined instead, and is still held afterwards.
TEST_F(ImportRun, WritesOnlyWhileItHoldsTheDatabaseAlone)
{
    // Creates the database file with one address, which the locks below need, and gives the count
    // that must stay unchanged while the import is refused.
    ASSERT_EQ(importWord(QStringLiteral("Name;\r\nErst;\r\n"), {{"Name", Name}}).stored, 1);
    const QByteArray database = QFile::encodeName(context.state.databasePath);
    // A flock lock belongs to the opened file and not to the process. A separate open therefore
    // conflicts with the import's lock just as another program's would, although all of it runs in
    // one process. LOCK_NB makes a conflict fail at once in place of waiting forever. The caller
    // closes the descriptor, which releases the lock.
    const auto otherProgram = [&] {
        const int fd = ::open(database.constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
        return fd;
    };

    int other = otherProgram();
    // Noted beforehand because the dialogs go on counting over the whole test; an equal count
    // afterwards means that no file dialog was opened.
    const int fileDialogs = dialogs.fileDialogs;
    EXPECT_THROW(importWord(QStringLiteral("Name;\r\nMeier;\r\n"), {{"Name", Name}}), FileBusyError);
    EXPECT_EQ(dialogs.fileDialogs, fileDialogs) << "said before the user chooses a file";
    ::close(other);

    dialogs.file = writeAnsi(QStringLiteral("in.DOC"), QStringLiteral("Name;\r\nMeier;\r\n"));
    // Takes the lock from inside the assignment window, after the check at the start has already
    // passed. The import therefore has to check again before it writes, since the user may leave
    // this window open for a long time.
    dialogs.assign = [&](FieldAssignment& assignment) {
        map(assignment, "Name", Name);
        other = otherProgram();
    };
    const int opened = progress.opened;
    EXPECT_THROW(import(ImportFormat::Word, dialogs), FileBusyError);
    // The refusal comes before the progress window opens, so there is nothing to close when the
    // exception passes through.
    EXPECT_EQ(progress.opened, opened);
    ::close(other);
    EXPECT_EQ(recordCount(), 1) << "nothing written while the other program had the database";

    // Stands for the running program, which keeps a shared lock on its open database. A plain
    // request for an exclusive lock would collide with it, so the import has to work with this
    // lock.
    FileLock own;
    ASSERT_EQ(own.lock(context.state.databasePath, LockMode::Shared), FileLock::Outcome::Locked);
    // importWord also replaces the assignment script set above, which would otherwise take the
    // foreign lock again.
    const ImportResult result = importWord(QStringLiteral("Name;\r\nMeier;\r\nSchulz;\r\n"), {{"Name", Name}});
    EXPECT_EQ(result.outcome, ImportResult::Outcome::Imported);
    EXPECT_EQ(recordCount(), 3);
    // A fresh descriptor tests the state afterwards from outside. The exclusive request must fail,
    // because the shared lock is back; the shared one must succeed, because the import has given
    // up its exclusive hold.
    other = ::open(database.constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the program's own shared lock is held again";
    EXPECT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    ::close(other);
}

TEST_F(ImportRun, ProfiDataCutShortEndsSilently)
{
    // Its names come after the records: a file cut inside the records declares no field.
    dialogs.file = writeAnsi(QStringLiteral("cut.K"), QStringLiteral("1,4,0,0\r\nMeier\r\nSchulz\r\n"));
    EXPECT_EQ(import(ImportFormat::ProfiData, dialogs).outcome, ImportResult::Outcome::Ended);
    EXPECT_FALSE(alerts.anyShown());
    EXPECT_EQ(recordCount(), 0);
}

TEST_F(ImportRun, CancelInTheProgressWindowStopsAfterTheCurrentRecord)
{
    // The cancel comes at the second step. The record in progress is still finished, so A and B
    // are stored and C and D are not.
    progress.cancelAtStep = 2;
    const ImportResult result =
        importWord(QStringLiteral("Name;\r\nA;\r\nB;\r\nC;\r\nD;\r\n"), {{"Name", Name}});
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(recordCount(), 2);
}

// A write that fails inside a block of waiting addresses ends the import where writing one address after the other
// ended it: message 2 once, for the first address or special record that did not reach its file; the records before
// it stored, with the same bytes as without the failure; nothing after it; the current record and the special-data
// hint where that address left them. The files may grow to a limit (a full disk).
struct WriteFailureCase {
    const char* name;
    // The largest size in bytes that a file may reach. It applies to both database files, and
    // which of them fails first depends on how much each already holds.
    rlim_t limit;
    int specialRecordsBefore; // owned special records in the file before the import
    int bankEvery;            // every n-th address (from the first) has special data; 0: none
    int emptyAt;              // an almost empty address at this line of the file; -1: none
    // Addresses stored completely, with their special data. This is one less than the addresses in
    // the file when a special record fails, since its address was written before it.
    int stored;
    int addresses; // records in the main file afterwards
    int specials;  // records in the special-data file afterwards
    bool specialFileFailed;
    // The slot of the address the failure belongs to. With 25 whole addresses in slots 0 to 24
    // this is 25, a slot the file does not contain.
    std::int32_t currentRecord;
    // The last special record written successfully; 0 where the import wrote none.
    std::int32_t specialHint;
    // Rows left out before the failing one. An empty row 10 is counted, and row 25 then supplies
    // the 25th address. An empty row 30 lies behind the failure and must not be counted, even if
    // the block had already looked at it.
    int refused;
};

class ImportWriteFailure : public ExchangeFixture, public ::testing::TestWithParam<WriteFailureCase> {
public:
    // Builds the same starting state and the same input each time, so that a run with the limit
    // can be compared byte by byte with one without it. Files, current record and messages are all
    // reset, because both runs share one fixture.
    ImportResult runImport(bool limited)
    {
        const WriteFailureCase& c = GetParam();
        QByteArray special;
        for (int i = 0; i < c.specialRecordsBefore; ++i)
            special += rawOptional(SpecialRecord::Size, 5000 + i, "alt", 97);
        writeFile(context.state.databasePath, QByteArray());
        writeFile(context.state.specialPath, special);
        context.state.currentRecord = 0;
        alerts.clear();
        QString text = QStringLiteral("Name;Bank;\r\n");
        for (int i = 0; i < 40; ++i) {
            // Counts from the first row: with 2 the rows 0, 2, 4 and so on have a bank and need a
            // special record.
            const bool bank = c.bankEvery > 0 && i % c.bankEvery == 0;
            text += (i == c.emptyAt ? QString() : QStringLiteral("Name %1").arg(i)) + QLatin1Char(';') +
                    (bank ? QStringLiteral("Bank %1").arg(i) : QString()) + QStringLiteral(";\r\n");
        }
        ScriptedImportDialogs dialogs;
        dialogs.file = writeAnsi(QStringLiteral("in.DOC"), text);
        dialogs.assign = [](FieldAssignment& assignment) {
            map(assignment, "Name", Name);
            map(assignment, "Bank", Bank);
        };
        // The limit is set after the starting files and the import file are written, so it can
        // only strike the import itself. As an optional it exists in the limited run alone and
        // ends when the function returns, before the test looks at the files.
        std::optional<FileSizeLimit> limit;
        if (limited)
            limit.emplace(c.limit);
        return import(ImportFormat::Word, dialogs);
    }
};

TEST_P(ImportWriteFailure, EndsWhereTheRecordByRecordImportEnded)
{
    const WriteFailureCase& c = GetParam();
    const ImportResult full = runImport(false);
    ASSERT_EQ(full.outcome, ImportResult::Outcome::Imported);
    // The bytes of the unlimited run are copied before the second run empties and rewrites the
    // same files.
    const QByteArray fullMain = mainBytes();
    const QByteArray fullSpecial = fileBytes(context.state.specialPath);

    const ImportResult result = runImport(true);
    EXPECT_EQ(result.outcome, ImportResult::Outcome::WriteFailed);
    EXPECT_EQ(result.stored, c.stored);
    EXPECT_EQ(result.refused, c.refused);
    EXPECT_FALSE(result.cancelled);
    // The main file must be an exact beginning of the full one, in whole records. A piece of the
    // failing address or a later address from the same block would make it longer.
    EXPECT_EQ(mainBytes(), fullMain.left(c.addresses * AddressRecord::Size));
    EXPECT_EQ(fileBytes(context.state.specialPath), fullSpecial.left(c.specials * SpecialRecord::Size));
    ASSERT_EQ(alerts.shown().size(), 1);
    // EFBIG is the error the system gives for a write beyond the size limit. The path in the
    // message must name the file that really failed, so the special-data file and the main file
    // are told apart here.
    EXPECT_EQ(alerts.shown()[0].text,
              messageText(Message::DataNotSaved,
                          {EFBIG, systemErrorText(EFBIG) + QStringLiteral(": ") +
                                      (c.specialFileFailed ? context.state.specialPath : context.state.databasePath)}));
    EXPECT_EQ(context.state.currentRecord, c.currentRecord);
    EXPECT_EQ(context.state.specialHint, c.specialHint);
}

// The record size in the type of the limit, so that the cases can give their limits in addresses.
constexpr rlim_t Address = AddressRecord::Size;

// With 25 addresses and 100 bytes the 26th is begun and must be cut off again; with exactly 25 it
// fails at its first byte, and both must end alike. With a limit of 6 addresses and 10 bytes and a
// bank in every second row, the addresses 0 to 5 are stored. Their special records, of rows 0, 2
// and 4, were still waiting when the main file failed and must be written all the same, which
// gives 3 records and the hint 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportWriteFailure,
    ::testing::Values(
        WriteFailureCase{"AddressCutInsideItsRecord", 25 * Address + 100, 0, 0, -1, 25, 25, 0, false, 25, 0, 0},
        WriteFailureCase{"AddressCutAtItsStart", 25 * Address, 0, 0, -1, 25, 25, 0, false, 25, 0, 0},
        // Special records 100 to 103 fit below the limit, the fifth address's does not: its address stays, the
        // addresses after it that the block had written already are taken back.
        WriteFailureCase{"SpecialRecordBeforeItsAddressFile", 30 * Address, 100, 1, -1, 4, 5, 104, true, 4, 103, 0},
        WriteFailureCase{"AddressFileWhileSpecialRecordsWait", 6 * Address + 10, 0, 2, -1, 6, 6, 3, false, 6, 2, 0},
        WriteFailureCase{"AlmostEmptyAddressAfterTheFailure", 25 * Address + 100, 0, 0, 30, 25, 25, 0, false, 25, 0, 0},
        WriteFailureCase{"AlmostEmptyAddressBeforeTheFailure", 25 * Address + 100, 0, 0, 10, 25, 25, 0, false, 25, 0,
                         1}),
    CaseName());

TEST_F(ImportRun, EndsSilentlyWithoutFileFieldsOrAssignment)
{
    // Four ways to end without a message: no file chosen, a file that does not exist, a header
    // that declares no field, and an assignment window that is not accepted. None of them counts
    // as damage.
    dialogs.file.clear();
    EXPECT_EQ(import(ImportFormat::Word, dialogs).outcome, ImportResult::Outcome::Ended);
    dialogs.file = path(QStringLiteral("missing.DOC"));
    EXPECT_EQ(import(ImportFormat::Word, dialogs).outcome, ImportResult::Outcome::Ended);
    dialogs.file = writeAnsi(QStringLiteral("nofields.DOC"), QStringLiteral("Name,Ort\r\n"));
    EXPECT_EQ(import(ImportFormat::Word, dialogs).outcome, ImportResult::Outcome::Ended);
    EXPECT_TRUE(dialogs.seenNames.isEmpty()) << "no assignment window without fields";
    dialogs.file = writeAnsi(QStringLiteral("ok.DOC"), QStringLiteral("Name;\r\nMeier;\r\n"));
    dialogs.accept = false;
    // A target is assigned although the window is then cancelled, so the empty database below is
    // due to the cancel and not to a missing assignment.
    dialogs.assign = [](FieldAssignment& assignment) { assignment.setTarget(0, Name); };
    EXPECT_EQ(import(ImportFormat::Word, dialogs).outcome, ImportResult::Outcome::Ended);
    EXPECT_EQ(recordCount(), 0);
    EXPECT_FALSE(alerts.anyShown());
    EXPECT_EQ(progress.opened, 0);
}

TEST_F(ImportRun, OemConversionTurnsNamesAndValuesIntoAnsi)
{
    dialogs.file = path(QStringLiteral("oem.DOC"));
    // The whole text is converted to the OEM code page, header included, so names and values both
    // depend on the conversion that the last argument of the import switches on.
    writeFile(dialogs.file, ansiToOemText(ansi("Straße;Name;\r\nGrüner Weg;Müller;\r\nAm Öl;Weiß;\r\n")));
    dialogs.assign = [](FieldAssignment& assignment) {
        assignment.setTarget(0, Strasse);
        assignment.setTarget(1, Name);
    };
    import(ImportFormat::Word, dialogs, true);
    EXPECT_EQ(dialogs.seenNames, (QList<QByteArray>{ansi("Straße"), "Name"}));
    // The samples shown in the assignment window are converted as well. Index 1 is the second
    // column, with its values from both records.
    EXPECT_EQ(dialogs.seenSamples[1], (QList<QByteArray>{ansi("Müller"), ansi("Weiß")}));
    EXPECT_EQ(stored(0).trimmed(AddressRecord::Strasse), ansi("Grüner Weg"));
    EXPECT_EQ(stored(1).trimmed(AddressRecord::Name), ansi("Weiß"));
}

TEST_F(ImportRun, DBaseDatesAndTodayInTheContactField)
{
    // Reads the fixture in place, since an import does not write to its source file. The three
    // columns cover plain text, a date and a value that needs a special record.
    dialogs.file = QStringLiteral(KARDENO_FIXTURES "/exchange/xbase_db4_cp1252.dbf");
    dialogs.assign = [](FieldAssignment& assignment) {
        map(assignment, "FIRMA", Firma);
        map(assignment, "DATUM", Kontakt);
        map(assignment, "BANK", Bank);
    };
    const ImportResult result = import(ImportFormat::DBase, dialogs);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(stored(0).trimmed(AddressRecord::Firma), ansi("Bäckerei Groß"));
    EXPECT_EQ(stored(0).trimmed(AddressRecord::Kontakt), "24.12.2023");
    EXPECT_EQ(stored(1).trimmed(AddressRecord::Kontakt), "05.03.2024") << "an empty date is today";
    EXPECT_EQ(storedSpecial(stored(0).specialLink()).field(SpecialRecord::Bank).trimmed(), "Sparkasse");
    // The file has three records, one of them deleted. Progress counts the deleted one too, so it
    // ends at index 2 although two addresses were stored.
    EXPECT_EQ(progress.lastFinal, 2.0) << "dBase progress: record index of record count - 1";
}

TEST(ImportFileChoice, TitlesAndFiltersPerFormat)
{
    // These texts appear in the file dialog and are compared literally. Profi-Data has two
    // patterns, joined by a semicolon.
    EXPECT_EQ(importFileChoice(ImportFormat::Word).title, QStringLiteral("Word Steuerdatei importieren"));
    EXPECT_EQ(importFileChoice(ImportFormat::Word).filterName, QStringLiteral("WORD (*.DOC)"));
    EXPECT_EQ(importFileChoice(ImportFormat::AmiPro).title, QStringLiteral("Ami Pro Steuerdatei importieren"));
    EXPECT_EQ(importFileChoice(ImportFormat::AmiPro).pattern, QStringLiteral("*.SAM"));
    EXPECT_EQ(importFileChoice(ImportFormat::ProfiData).title, QStringLiteral("Profi-Data Datenbank importieren"));
    EXPECT_EQ(importFileChoice(ImportFormat::ProfiData).pattern, QStringLiteral("*.K;*.A"));
    EXPECT_EQ(importFileChoice(ImportFormat::DBase).title, QStringLiteral("DBasedatei importieren"));
    EXPECT_EQ(importFileChoice(ImportFormat::DBase).filterName, QStringLiteral("DBase (*.DBF)"));
}

TEST(FieldAssignmentRules, ListsFollowEachOtherAndDefaultsNeedATarget)
{
    ImportFields fields(3);
    fields[0].name = "A";
    fields[1].name = "B";
    fields[2].name = "C";
    FieldAssignment assignment(fields);
    // At the start the first field is selected and has no target. Defaults belong to a target and
    // not to a field, so there is nowhere to keep this one and the call reports false.
    EXPECT_FALSE(assignment.assignDefault("x")) << "\"nicht importieren\" takes no default";
    // Selecting a target assigns it to the selected field and returns the default kept for it,
    // still empty here.
    EXPECT_EQ(assignment.targetSelected(Ort), QByteArray());
    EXPECT_EQ(assignment.fields()[0].target, Ort);
    EXPECT_TRUE(assignment.assignDefault("Fulda"));
    assignment.importFieldSelected(1);
    // The second field has no target yet; 0 stands for not imported. The choice made for the first
    // field must not carry over.
    EXPECT_EQ(assignment.selectedTarget(), 0);
    assignment.targetSelected(Name);
    assignment.importFieldSelected(0);
    EXPECT_EQ(assignment.selectedTarget(), Ort);
    // The default has survived the change to another field and back, because it is filed under the
    // number of the target.
    EXPECT_EQ(assignment.targetSelected(Ort), "Fulda") << "the edit field shows the target's default";
    EXPECT_EQ(assignment.defaults()[std::size_t(Ort)], "Fulda");
    EXPECT_TRUE(assignment.anyTarget());
}

TEST(ImportTargetNames, NamesOfTheAddressFieldList)
{
    EXPECT_EQ(targetByName(QStringLiteral("Kundennummer")), 1);
    // Case does not matter, and the spelling with ss finds the same target as the one with ß.
    EXPECT_EQ(targetByName(QStringLiteral("straße")), 7);
    EXPECT_EQ(targetByName(QStringLiteral("Strasse")), 7);
    EXPECT_EQ(targetByName(QStringLiteral("1. Zusatz")), 19);
    EXPECT_EQ(targetByName(QStringLiteral("Kontonummer")), 24);
    // The entry for not importing gives no value at all, so a caller can tell it from a real
    // target number.
    EXPECT_EQ(targetByName(QStringLiteral("nicht importieren")), std::nullopt);
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number. Text without a number, a lone point included, gives 0 and no error.
    EXPECT_EQ(leadingNumber("  2.7 kg"), 2.7);
    EXPECT_EQ(leadingNumber("-5"), -5);
    EXPECT_EQ(leadingNumber("abc"), 0);
    EXPECT_EQ(leadingNumber("."), 0);
}

} // namespace
