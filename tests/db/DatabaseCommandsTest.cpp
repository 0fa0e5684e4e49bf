/*
 * Runs the open, new, save-as and delete commands on real files and checks what each leaves
 * behind. A test builds a CommandsFixture, queues the paths a user would pick and, where a
 * question is expected, the answer to it, then runs the command. The command reads the queue
 * through the chooser, reports through the fixture's alerts and records its result in
 * context.state. Checks therefore look at three places: the paths in the state, the files on disk
 * and the alerts shown. Answers must be queued before the command is called, since it runs through
 * all its dialogs before it returns.
 */
#include "DbTestSupport.h"

#include "db/DatabaseCommands.h"
#include "platform/Beep.h"
#include "platform/FileError.h"
#include "settings/ConfigFile.h"

#include <gtest/gtest.h>

#include <deque>

using namespace kardeno;
using namespace kardeno::test;

namespace {

// Answers the file dialogs from a queue; an empty queue means "cancel".
class ScriptedChooser : public DatabaseFileChooser {
public:
    // Both dialogs take from this one queue, front first. A single entry therefore means "choose
    // this, then cancel whatever is asked next", which several tests below use to end a repeated
    // question.
    std::deque<QString> answers;
    // Counts cancelled dialogs too, so a refused choice followed by a cancel leaves two entries.
    QStringList asked; // "open" or the save dialog's title

    QString chooseDatabaseToOpen() override { return next(QStringLiteral("open")); }
    QString chooseDatabaseToSave(const QString& title) override { return next(title); }

private:
    QString next(const QString& what)
    {
        // Noted before the queue is looked at; otherwise a cancelled dialog would leave no trace.
        asked << what;
        // Calling front() on an empty deque is undefined, so the cancel case has to return first.
        if (answers.empty())
            return {};
        // Copied out before pop_front(), which destroys the element that front() refers to.
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Members are built in the order written and destroyed in reverse, after the base class has set up
// context. commands comes last because its initializer uses chooser and its callback changes
// repaints; both must exist before it and outlive it.
struct CommandsFixture : DbFixture {
    ScriptedChooser chooser;
    int beeps = 0;
    int repaints = 0;
    DatabaseCommands commands{context, chooser, [this] { ++repaints; }};

    CommandsFixture()
    {
        // The handler captures this fixture and is set through a free function, so it stays
        // installed until the destructor replaces it.
        setBeepHandler([this] { ++beeps; });
        // Only the main file, Test.ADR, gets content here. Tests that need a special-data or
        // multimedia file write it themselves, and others rely on its absence.
        writeFile(context.state.databasePath, rawAddress("1", "Aktuell"));
    }
    // Without this, a beep after the test would increment a counter in a destroyed fixture.
    ~CommandsFixture() { setBeepHandler({}); }

    // Writes count records numbered from 1, one after the other with no header. The file is count
    // * 542 bytes long, so 2 gives 1084 bytes and 0 gives an empty file.
    void records(const QString& name, int count)
    {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += rawAddress(QByteArray::number(i + 1), "N");
        writeFile(path(name), bytes);
    }
    // Comparing the texts instead of a mere yes or no makes a failing test print which message
    // appeared.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto& box : alerts.shown())
            texts << box.text;
        return texts;
    }
};

// ---- open ----

struct OpenCase {
    const char* name;
    int records;
    // Counted from 0, so the last of 202 records is 201.
    qint32 expectedCurrent;
};

class OpenStartRecordTest : public ::testing::TestWithParam<OpenCase> {};

// Opening a database with up to 201 records starts at record 0; from 202 on it starts at the last
// one. The special-data and multimedia paths follow the main file's base name, here Neu.ARS and
// Neu.ARM.
TEST_P(OpenStartRecordTest, LargeDatabasesStartAtTheirLastRecord)
{
    const OpenCase c = GetParam();
    CommandsFixture f;
    // No case expects 77, so a position left over from the previous database would fail every
    // case.
    f.context.state.currentRecord = 77;
    f.records(QStringLiteral("Neu.ADR"), c.records);
    f.chooser.answers = {f.path(QStringLiteral("Neu.ADR"))};
    f.commands.openDatabase();
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Neu.ADR")));
    EXPECT_EQ(f.context.state.specialPath, f.path(QStringLiteral("Neu.ARS")));
    EXPECT_EQ(f.context.state.multimediaPath, f.path(QStringLiteral("Neu.ARM")));
    EXPECT_EQ(f.context.state.currentRecord, c.expectedCurrent);
    EXPECT_FALSE(f.alerts.anyShown());
}

// 201 and 202 sit on the two sides of the limit: 201 still gives 0, while 202 gives 202 - 1 = 201.
// The empty file shows that no records does not lead to -1.
INSTANTIATE_TEST_SUITE_P(Cases, OpenStartRecordTest,
                         ::testing::Values(OpenCase{"empty", 0, 0}, OpenCase{"150", 150, 0}, OpenCase{"201", 201, 0},
                                           OpenCase{"202", 202, 201}, OpenCase{"250", 250, 249}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Belvina database does not pass its base name on to its companions. KUNDEN.ARD is joined by the
// fixed names Spezial.ARD and Multi.ARD in the same folder, not by KUNDEN.ARS and KUNDEN.ARM.
TEST(OpenDatabase, BelvinaFileGetsItsCompanionNames)
{
    CommandsFixture f;
    QDir(f.dir.path()).mkdir(QStringLiteral("belvina"));
    const QString belvina = f.path(QStringLiteral("belvina/KUNDEN.ARD"));
    f.writeFile(belvina, rawAddress("1", "B"));
    f.chooser.answers = {belvina};
    f.commands.openDatabase();
    EXPECT_EQ(f.context.state.databasePath, belvina);
    EXPECT_EQ(f.context.state.specialPath, f.path(QStringLiteral("belvina/Spezial.ARD")));
    EXPECT_EQ(f.context.state.multimediaPath, f.path(QStringLiteral("belvina/Multi.ARD")));
}

// Nothing is queued, so the first dialog is already cancelled and both path and position must
// stay.
TEST(OpenDatabase, CancelKeepsTheCurrentDatabase)
{
    CommandsFixture f;
    const QString current = f.context.state.databasePath;
    f.commands.openDatabase();
    EXPECT_EQ(f.context.state.databasePath, current);
    EXPECT_EQ(f.context.state.currentRecord, 0);
}

// With an empty path there is nothing to go back to on cancel. The command then creates
// Standart.ADR and makes it current, so that a database is there in any case.
TEST(OpenDatabase, CancelWithoutAnyDatabaseTakesStandartAdr)
{
    CommandsFixture f;
    f.context.state.databasePath.clear();
    f.commands.openDatabase();
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Standart.ADR")));
    EXPECT_EQ(f.context.state.specialPath, f.path(QStringLiteral("Standart.ARS")));
    EXPECT_TRUE(QFile::exists(f.path(QStringLiteral("Standart.ADR"))));
}

TEST(OpenDatabase, RefusedFileAsksAgainAndTheNextChoiceIsTaken)
{
    CommandsFixture f;
    // 1000 bytes are not a whole number of 542-byte records: one record leaves 458 bytes over.
    const QByteArray odd(1000, 'x');
    f.writeFile(f.path(QStringLiteral("Brief.txt")), odd);
    f.records(QStringLiteral("Gut.ADR"), 3);
    f.chooser.answers = {f.path(QStringLiteral("Brief.txt")), f.path(QStringLiteral("Gut.ADR"))};
    f.commands.openDatabase();
    // The refusal leads back to the dialog inside the same openDatabase() call, so one call uses
    // both queued answers.
    EXPECT_EQ(f.chooser.asked.size(), 2);
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown().first().text, messageText(Message::NotAnAddressFile));
    EXPECT_EQ(f.alerts.shown().first().buttons, QStringLiteral(" &Abbruch "));
    // One refusal gives one repaint; the accepted file adds none.
    EXPECT_EQ(f.repaints, 1);
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Gut.ADR")));
    EXPECT_EQ(f.fileBytes(f.path(QStringLiteral("Brief.txt"))), odd); // nothing changed
    // A refused file must not have its companions created beside it either.
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("Brief.ARS"))));
}

TEST(OpenDatabase, CancelAfterARefusedFileReturnsToThePreviousDatabase)
{
    CommandsFixture f;
    // A copy by value, so the command's changes to the state do not reach it.
    const AppState before = f.context.state;
    f.context.state.currentRecord = 0;
    // One byte more than a single 542-byte record.
    f.writeFile(f.path(QStringLiteral("Kaputt.ADR")), QByteArray(543, ' '));
    f.chooser.answers = {f.path(QStringLiteral("Kaputt.ADR"))};
    f.commands.openDatabase();
    EXPECT_EQ(f.chooser.asked.size(), 2);
    EXPECT_EQ(f.alerts.shown().size(), 1); // message 3 once, no loop
    // All three paths have to return together; a mix would pair the old addresses with the
    // companions of Kaputt.ADR.
    EXPECT_EQ(f.context.state.databasePath, before.databasePath);
    EXPECT_EQ(f.context.state.specialPath, before.specialPath);
    EXPECT_EQ(f.context.state.multimediaPath, before.multimediaPath);
}

// Unlike a file with unsuitable content, one that cannot be opened at all does not bring the
// dialog back: the FileError leaves openDatabase() and the caller has to deal with it. The path
// must still name the old database by then.
TEST(OpenDatabase, AFileThatCannotBeOpenedLeavesTheCurrentDatabase)
{
    CommandsFixture f;
    const QString current = f.context.state.databasePath;
    f.chooser.answers = {f.dir.path()}; // a directory
    EXPECT_THROW(f.commands.openDatabase(), FileError);
    EXPECT_EQ(f.context.state.databasePath, current);
    EXPECT_TRUE(f.context.state.openingDatabaseFile); // message 0 then uses its wording for data files
}

// ---- new ----

TEST(NewDatabase, EmptyOrMissingFileBecomesCurrent)
{
    // Frisch.ADR does not exist when it is chosen, so there is nothing to confirm. The command
    // creates it with zero bytes and starts at record 0; the 12 set first makes that reset
    // visible.
    CommandsFixture f;
    f.context.state.currentRecord = 12;
    f.chooser.answers = {f.path(QStringLiteral("Frisch.ADR"))};
    f.commands.newDatabase();
    EXPECT_EQ(f.chooser.asked, QStringList{QStringLiteral("NEU: Datenbank wählen")});
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Frisch.ADR")));
    EXPECT_EQ(f.context.state.specialPath, f.path(QStringLiteral("Frisch.ARS")));
    EXPECT_EQ(f.fileBytes(f.path(QStringLiteral("Frisch.ADR"))).size(), 0);
    EXPECT_TRUE(QFile::exists(f.path(QStringLiteral("Frisch.ADR"))));
    EXPECT_EQ(f.context.state.currentRecord, 0);
    EXPECT_FALSE(f.alerts.anyShown());
}

// Yes removes the main file and both companions and makes the chosen name current, although no
// file of that name is there right afterwards. No leaves the three files and the current database
// as they were.
TEST(NewDatabase, ExistingFileIsClearedOnlyAfterYes)
{
    struct Case {
        // The answer is the position of the button, counted from 1: in " &Ja | &Nein " 1 is yes
        // and 2 is no.
        int answer;
        bool cleared;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        CommandsFixture f;
        const QString current = f.context.state.databasePath;
        const QString currentSpecial = f.context.state.specialPath;
        f.records(QStringLiteral("Alt.ADR"), 2);
        f.writeFile(f.path(QStringLiteral("Alt.ARS")), QByteArray(156, ' '));
        f.writeFile(f.path(QStringLiteral("Alt.ARM")), QByteArray(596, ' '));
        f.chooser.answers = {f.path(QStringLiteral("Alt.ADR"))};
        f.alerts.pushAnswer(c.answer);
        f.commands.newDatabase();
        ASSERT_EQ(f.alerts.shown().size(), 1);
        EXPECT_EQ(f.alerts.shown().first().text, messageText(Message::ConfirmDeleteAll));
        EXPECT_EQ(f.alerts.shown().first().buttons, QStringLiteral(" &Ja | &Nein "));
        // The three files share one fate. A companion that survived a yes would be taken for the
        // new database's own.
        for (const char* name : {"Alt.ADR", "Alt.ARS", "Alt.ARM"})
            EXPECT_EQ(QFile::exists(f.path(QString::fromLatin1(name))), !c.cleared) << name;
        if (c.cleared) {
            EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Alt.ADR")));
            EXPECT_EQ(f.context.state.multimediaPath, f.path(QStringLiteral("Alt.ARM")));
        } else {
            EXPECT_EQ(f.context.state.databasePath, current);
            EXPECT_EQ(f.context.state.specialPath, currentSpecial);
            // Both records are still there, 1084 bytes, so the file was neither shortened nor
            // emptied before the question.
            EXPECT_EQ(f.fileBytes(f.path(QStringLiteral("Alt.ADR"))).size(), 2 * 542);
        }
    }
}

// ---- names the configuration cannot keep ----

// The configuration keeps the database's name in Windows-1252. A name with other characters is refused in the
// open, new and save-as dialogs before anything is stored or copied: the dialog comes again, and the next name
// is taken; a cancel then leaves everything as it was.
TEST(DatabaseCommands, NamesOutsideWindows1252AreRefusedBeforeAnythingIsStored)
{
    using Command = void (DatabaseCommands::*)();
    // Pointers to member functions let the same checks run on the three commands, each with its
    // own fixture.
    const struct {
        const char* name;
        Command command;
    } commands[] = {
        {"open", &DatabaseCommands::openDatabase},
        {"new", &DatabaseCommands::newDatabase},
        {"save as", &DatabaseCommands::saveDatabaseAs},
    };
    for (const auto& c : commands) {
        // With the good name queued the second dialog accepts it; without it the second dialog is
        // cancelled.
        for (const bool thenGood : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (thenGood ? ", then a good name" : ", then cancel"));
            CommandsFixture f;
            const AppState before = f.context.state;
            // Ł, ź and the two Japanese characters have no place in Windows-1252; ó alone would
            // have one.
            const QString unstorable = f.path(QStringLiteral("Kunden_Łódź_東京.ADR"));
            // ö and € are both in Windows-1252. € is missing from Latin-1, so a check against the
            // wrong character set would refuse this name and fail here.
            const QString good = f.path(QStringLiteral("Kunden_Köln_€.ADR"));
            f.chooser.answers = {unstorable};
            if (thenGood)
                f.chooser.answers.push_back(good);
            (f.commands.*c.command)();

            EXPECT_EQ(f.chooser.asked.size(), 2);
            ASSERT_EQ(f.alerts.shown().size(), 1);
            EXPECT_EQ(f.alerts.shown().first().text, messageText(Message::NameNotStorable, {0, unstorable, false}));
            // Checked apart from the comparison above, which would also pass if messageText() left
            // the name out on both sides.
            EXPECT_TRUE(f.alerts.shown().first().text.contains(unstorable));
            EXPECT_FALSE(QFile::exists(unstorable));
            EXPECT_EQ(f.context.state.databasePath, thenGood ? good : before.databasePath);
            // What is current now comes back from the configuration as it is.
            AppSettings settings = f.context.settings;
            // Starts empty, so the path compared below can only have come from the written
            // configuration.
            AppState reread;
            readConfig(writeConfig(f.context.settings, f.context.state), settings, reread);
            EXPECT_EQ(reread.databasePath, f.context.state.databasePath);
        }
    }
}

// ---- the Belvina file in the new, save-as and delete dialogs ----

TEST(DatabaseCommands, BelvinaFileIsNeverCreatedOverwrittenOrDeleted)
{
    using Command = void (DatabaseCommands::*)();
    // Each command ends with message CannotOverwrite and one beep, before any file is touched.
    for (Command command : {&DatabaseCommands::newDatabase, &DatabaseCommands::saveDatabaseAs,
                            &DatabaseCommands::deleteDatabase}) {
        CommandsFixture f;
        // Lower case here and KUNDEN.ARD in the open test: the name is recognised in either
        // spelling.
        const QString belvina = f.path(QStringLiteral("kunden.ard"));
        f.writeFile(belvina, rawAddress("1", "Belvina"));
        const QString current = f.context.state.databasePath;
        f.chooser.answers = {belvina};
        // A yes lies ready on purpose. If a command asked for confirmation instead of refusing, it
        // would get its yes, and the checks on the message and the file would fail.
        f.alerts.pushAnswer(AnswerYes);
        (f.commands.*command)();
        ASSERT_EQ(f.alerts.shown().size(), 1);
        EXPECT_EQ(f.alerts.shown().first().text, messageText(Message::CannotOverwrite));
        EXPECT_EQ(f.beeps, 1);
        EXPECT_EQ(f.fileBytes(belvina), rawAddress("1", "Belvina"));
        EXPECT_EQ(f.context.state.databasePath, current);
    }
}

// ---- save as ----

TEST(SaveDatabaseAs, CopiesTheThreeFilesAndSwitches)
{
    CommandsFixture f;
    // Read before the command runs, because mainBytes() could otherwise follow the switch to the
    // copy.
    const QByteArray main = f.mainBytes();
    // The companions differ in length and fill byte, so a copy under the other's name would be
    // noticed.
    f.writeFile(f.context.state.specialPath, QByteArray(156, 's'));
    f.writeFile(f.context.state.multimediaPath, QByteArray(596, 'm'));
    f.chooser.answers = {f.path(QStringLiteral("Kopie.ADR"))};
    f.commands.saveDatabaseAs();
    EXPECT_EQ(f.chooser.asked, QStringList{QStringLiteral("Datenbank speichern unter")});
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Kopie.ADR")));
    EXPECT_EQ(f.context.state.specialPath, f.path(QStringLiteral("Kopie.ARS")));
    EXPECT_EQ(f.context.state.multimediaPath, f.path(QStringLiteral("Kopie.ARM")));
    EXPECT_EQ(f.fileBytes(f.path(QStringLiteral("Kopie.ADR"))), main);
    EXPECT_EQ(f.fileBytes(f.path(QStringLiteral("Kopie.ARS"))), QByteArray(156, 's'));
    EXPECT_EQ(f.fileBytes(f.path(QStringLiteral("Kopie.ARM"))), QByteArray(596, 'm'));
    EXPECT_EQ(f.fileBytes(f.path(QStringLiteral("Test.ADR"))), main); // the old files stay
    EXPECT_FALSE(f.alerts.anyShown());
}

// The comparison ignores case even where the file system does not. There TEST.adr would be a
// second file, so the directory listing is checked as well: it must hold Test.ADR and nothing
// else.
TEST(SaveDatabaseAs, SameNameInAnyCaseDoesNothing)
{
    for (const QString& name : {QStringLiteral("Test.ADR"), QStringLiteral("TEST.adr")}) {
        CommandsFixture f;
        const QByteArray main = f.mainBytes();
        f.chooser.answers = {f.path(name)};
        f.commands.saveDatabaseAs();
        EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Test.ADR")));
        EXPECT_EQ(f.mainBytes(), main);
        EXPECT_FALSE(f.alerts.anyShown());
        EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Test.ADR")});
    }
}

TEST(SaveDatabaseAs, TheSameFileUnderAnotherNameIsNotCopiedOntoItself)
{
    CommandsFixture f;
    const QByteArray main = f.mainBytes();
    // The link gives the current file a second path, which a comparison of names cannot notice.
    // Copying onto it would mean writing to the very file being read, and removing the target
    // first would not give a true copy either.
    ASSERT_TRUE(QFile::link(f.context.state.databasePath, f.path(QStringLiteral("Verweis.ADR"))));
    f.chooser.answers = {f.path(QStringLiteral("Verweis.ADR"))};
    f.commands.saveDatabaseAs();
    EXPECT_EQ(f.mainBytes(), main);
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Test.ADR")));
    EXPECT_FALSE(f.alerts.anyShown());
}

// A database that has no special-data or multimedia file yet is copied without a word; an older file of the
// target's name does not stay behind as the copy's.
TEST(SaveDatabaseAs, MissingCompanionIsNoErrorAndNoStaleFileRemains)
{
    CommandsFixture f;
    f.writeFile(f.path(QStringLiteral("Ziel.ARS")), QByteArray(156, 'a')); // left over from an older database
    f.writeFile(f.context.state.multimediaPath, QByteArray(596, 'm'));
    f.chooser.answers = {f.path(QStringLiteral("Ziel.ADR"))};
    f.commands.saveDatabaseAs();
    EXPECT_EQ(f.shownTexts(), QStringList());
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Ziel.ADR")));
    EXPECT_EQ(f.context.state.specialPath, f.path(QStringLiteral("Ziel.ARS")));
    // The state names Ziel.ARS although it does not exist. That is the normal condition of a
    // database without special data; keeping the old file would attach foreign data to the copied
    // addresses.
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("Ziel.ARS"))));
    EXPECT_EQ(f.fileBytes(f.path(QStringLiteral("Ziel.ARM"))), QByteArray(596, 'm'));
    EXPECT_EQ(f.fileBytes(f.path(QStringLiteral("Ziel.ADR"))), f.fileBytes(f.path(QStringLiteral("Test.ADR"))));
}

// Copying zero bytes must not be mistaken for a failed copy. An empty companion is also copied as
// an empty file, whereas a missing one leaves no file at the target.
TEST(SaveDatabaseAs, EmptyFilesAreNoFailure)
{
    CommandsFixture f;
    f.writeFile(f.context.state.databasePath, QByteArray());
    f.writeFile(f.context.state.specialPath, QByteArray());
    f.writeFile(f.context.state.multimediaPath, QByteArray());
    f.chooser.answers = {f.path(QStringLiteral("Leer.ADR"))};
    f.commands.saveDatabaseAs();
    EXPECT_FALSE(f.alerts.anyShown());
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Leer.ADR")));
    EXPECT_TRUE(QFile::exists(f.path(QStringLiteral("Leer.ARM"))));
}

// Save-as takes effect as a whole or not at all: when one of the three copies fails, nothing stays
// under the new name and the state still points to the old database.
TEST(SaveDatabaseAs, FailedCopyShowsMessage47AndKeepsTheCurrentDatabase)
{
    CommandsFixture f;
    const QString current = f.context.state.databasePath;
    f.writeFile(f.context.state.specialPath, QByteArray(156, 's'));
    // The multimedia target is a directory: that copy fails.
    QDir(f.dir.path()).mkdir(QStringLiteral("Ziel.ARM"));
    f.writeFile(f.context.state.multimediaPath, QByteArray(596, 'm'));
    f.chooser.answers = {f.path(QStringLiteral("Ziel.ADR"))};
    f.commands.saveDatabaseAs();
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown().first().text, messageText(Message::SortCopyFailed));
    EXPECT_EQ(f.context.state.databasePath, current);
    // A main file left here would look like a complete database in the next open dialog, though
    // its multimedia data is missing.
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("Ziel.ADR"))));
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("Ziel.ARS"))));
}

// ---- delete ----

TEST(DeleteDatabase, AnotherDatabaseGoesAndTheCurrentOneStays)
{
    CommandsFixture f;
    const QString current = f.context.state.databasePath;
    // Kept to show that deleting another database leaves the content of the open one alone, not
    // only its path.
    const QByteArray main = f.mainBytes();
    f.records(QStringLiteral("Weg.ADR"), 1);
    f.writeFile(f.path(QStringLiteral("Weg.ARS")), QByteArray(156, ' '));
    f.chooser.answers = {f.path(QStringLiteral("Weg.ADR"))};
    f.alerts.pushAnswer(AnswerYes);
    f.commands.deleteDatabase();
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown().first().text, messageText(Message::ConfirmDeleteDatabase));
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("Weg.ADR"))));
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("Weg.ARS"))));
    EXPECT_EQ(f.context.state.databasePath, current);
    EXPECT_EQ(f.mainBytes(), main);
    // One dialog, to pick the file to delete. A second one comes only when the current database
    // was deleted, as the last test shows.
    EXPECT_EQ(f.chooser.asked.size(), 1);
}

// The file is chosen and the question answered with no, so the confirmation alone decides.
TEST(DeleteDatabase, NoMeansNothingIsDeleted)
{
    CommandsFixture f;
    f.records(QStringLiteral("Bleibt.ADR"), 1);
    f.chooser.answers = {f.path(QStringLiteral("Bleibt.ADR"))};
    f.alerts.pushAnswer(AnswerNo);
    f.commands.deleteDatabase();
    EXPECT_TRUE(QFile::exists(f.path(QStringLiteral("Bleibt.ADR"))));
}

TEST(DeleteDatabase, DeletingTheCurrentOneAsksForTheNextAndFallsBackToStandartAdr)
{
    CommandsFixture f;
    f.writeFile(f.context.state.specialPath, QByteArray(156, ' '));
    f.chooser.answers = {f.path(QStringLiteral("Test.ADR"))}; // then the open dialog is cancelled
    f.alerts.pushAnswer(AnswerYes);
    f.commands.deleteDatabase();
    // Both questions use the open dialog: the first picks what to delete, the second what to work
    // with next. Cancelling the second ends like a cancel without any database, with a new
    // Standart.ADR.
    EXPECT_EQ(f.chooser.asked, (QStringList{QStringLiteral("open"), QStringLiteral("open")}));
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("Test.ARS"))));
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Standart.ADR")));
    EXPECT_EQ(f.context.state.specialPath, f.path(QStringLiteral("Standart.ARS")));
    EXPECT_TRUE(QFile::exists(f.path(QStringLiteral("Standart.ADR"))));
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("Test.ADR"))));
}

} // namespace
