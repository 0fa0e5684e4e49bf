// The target directory rules, the copy run over a made-up distribution directory, and the desktop entries it
// writes, checked by desktop-file-validate.

#include "installer/Installation.h"
#include "../FileSizeLimit.h"
#include "InstallerTestSupport.h"
#include "installer/Distribution.h"
#include "installer/InstallerTables.h"
#include "installer/Szdd.h"
#include "installer/TargetDirectory.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace kardeno;
using namespace kardeno::installertest;

namespace {

// Keeps the status texts in the order in which install() reports them. A test that installs
// several times with one object finds the texts of all runs one after the other.
class RecordingProgress : public InstallProgress {
public:
    void showStatus(const QString& text) override { shown << text; }
    QStringList shown;
};

// A distribution directory: the program and its help book compressed, forms and export definitions plain.
struct Distribution {
    // Source and home are separate temporary directories, both removed with the fixture, so each
    // test starts from a fresh distribution and an empty home.
    QTemporaryDir dir;
    QTemporaryDir home;
    // Fixed seeds give the same bytes in each run. Random bytes hardly compress while the German
    // text repeats its words, so both kinds of input pass through szdd.
    QByteArray program = QByteArray("#!/bin/sh\necho kardeno\n") + randomBytes(30000, 1);
    QByteArray collection = germanText(20000);
    QByteArray book = randomBytes(9000, 2);

    Distribution()
    {
        // The second argument is the letter that the underscore in the file name replaces: karden_
        // with 'o' is kardeno, kardeno.qh_ with 'c' is kardeno.qhc.
        writeBytes(path("karden_"), szdd::compress(program, 'o'));
        writeBytes(path("kardeno.qh_"), szdd::compress(collection, 'c'));
        writeBytes(path("kardeno.qc_"), szdd::compress(book, 'h'));
        writeBytes(path("Brief_A4.FOR"), "{KUNDEN.NAME}\r\n");
        writeBytes(path("PaketAuf.FOR"), "Paket\r\n");
        writeBytes(path("Ku_WORD.EXP"), "{KUNDEN.NAME};\r\n");
        // The lower case ending checks that the search for forms ignores case; Notiz.TXT below
        // matches no pattern and has to stay behind.
        writeBytes(path("eigen.for"), "klein geschrieben\r\n");
        writeBytes(path("Notiz.TXT"), "wird nicht kopiert");
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The directory ziel is not made here, so install() must create the whole path.
    QString target() const { return home.filePath(QStringLiteral("ziel/KARDENO")); }

    // Builds what the dialog or the command line would hand over. The target gets a trailing
    // separator on purpose: InstallResult::targetDir must come back without it.
    InstallRequest request(bool withMenu = true) const
    {
        InstallRequest request;
        request.sourceDir = dir.path();
        request.targetText = target() + QLatin1Char('/');
        request.homeDir = home.path();
        request.withMenu = withMenu;
        // The menu locations lie below the temporary home, so no test writes into the menu of the
        // real user.
        request.menuLocations = {home.filePath(QStringLiteral(".local/share/applications")),
                                 home.filePath(QStringLiteral(".local/share/desktop-directories")),
                                 home.filePath(QStringLiteral(".config/menus/applications-merged"))};
        return request;
    }
};

} // namespace

TEST(TargetDirectory, Rules)
{
    const QString home = QStringLiteral("/home/anna");
    // Each row pairs the typed text with the directory it must become. Only one separator is taken
    // off, so "/opt/kardeno//" keeps one. "//" shrinks to "/" in the same way and then gets
    // KARDENO like the root itself. A tilde stands for the home directory only alone or before a
    // separator, which leaves "~anna/x" as it is.
    const struct {
        const char* typed;
        const char* directory;
    } cases[] = {
        {"/opt/kardeno", "/opt/kardeno"},
        {"/opt/kardeno/", "/opt/kardeno"},     // one trailing separator goes
        {"  /opt/kardeno/  ", "/opt/kardeno"}, // blanks around go first
        {"/opt/kardeno//", "/opt/kardeno/"},
        {"/", "/KARDENO"}, // the root names no directory of its own
        {"//", "/KARDENO"},
        {"", "KARDENO"}, // nothing at all: KARDENO in the current directory
        {"   ", "KARDENO"},
        {"~", "/home/anna"},
        {"~/Programme/", "/home/anna/Programme"},
        {"~anna/x", "~anna/x"},
        {"ab", "ab"}, // a short name is a directory name, not a drive
        {"Büro Programme/ZEK", "Büro Programme/ZEK"},
    };
    // The quotes around the typed text make blanks visible in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(normaliseTargetDirectory(QString::fromUtf8(c.typed), home), QString::fromUtf8(c.directory))
            << '"' << c.typed << '"';
    EXPECT_EQ(defaultTargetDirectory(QStringLiteral("/home/anna/.local/share")),
              QStringLiteral("/home/anna/.local/share/KARDENO"));
}

TEST(InstallerTables, DistributionNamesOfTheProgramFiles)
{
    // The list holds the program's name in capitals, while its distribution name is in small
    // letters with an underscore at the end.
    EXPECT_EQ(programFileList().at(0), QStringLiteral("KARDENO"));
    EXPECT_EQ(distributionName(ProgramPlace), QStringLiteral("karden_"));
    EXPECT_EQ(distributionName(7), QStringLiteral("kardeno.qh_"));
    EXPECT_EQ(distributionName(8), QStringLiteral("kardeno.qc_"));
    // Places below FirstCompressedFile are distributed under their own names; the underscore marks
    // compressed files alone.
    for (int place = FirstProgramFile; place < FirstCompressedFile; ++place)
        EXPECT_EQ(distributionName(place), programFileList().at(place)) << place;
}

TEST(Installation, CopiesAndExpandsTheProgramFilesThenTheFormsAndExportDefinitions)
{
    Distribution d;
    RecordingProgress progress;
    const InstallResult result = install(d.request(), progress);
    EXPECT_FALSE(result.failed()) << result.failures.join(QLatin1Char('\n')).toStdString();
    // The separator that request() appended is gone.
    EXPECT_EQ(result.targetDir, d.target());

    EXPECT_EQ(readBytes(d.target() + QStringLiteral("/kardeno")), d.program);
    EXPECT_EQ(readBytes(d.target() + QStringLiteral("/kardeno.qhc")), d.collection);
    EXPECT_EQ(readBytes(d.target() + QStringLiteral("/kardeno.qch")), d.book);
    // The packed file was written without execute permission, so install() has to set it on the
    // expanded program itself.
    EXPECT_TRUE(QFileInfo(d.target() + QStringLiteral("/kardeno")).isExecutable());
    for (const char* name : {"Brief_A4.FOR", "PaketAuf.FOR", "eigen.for", "Ku_WORD.EXP"})
        EXPECT_EQ(readBytes(d.target() + QLatin1Char('/') + QLatin1String(name)),
                  readBytes(d.path(QLatin1String(name))))
            << name;
    // Neither a file outside the patterns nor the packed form of the program may turn up in the
    // target.
    EXPECT_FALSE(QFileInfo::exists(d.target() + QStringLiteral("/Notiz.TXT")));
    EXPECT_FALSE(QFileInfo::exists(d.target() + QStringLiteral("/karden_")));

    // The dialog shows each name before its copy, then "alle Dateien kopiert!".
    const QStringList expected{"kardeno",   "kardeno.qhc",  "kardeno.qch", "Brief_A4.FOR",
                               "eigen.for", "PaketAuf.FOR", "Ku_WORD.EXP", "alle Dateien kopiert!"};
    // The order matters: first the program files, then the .FOR files, then the .EXP files. Within
    // the forms the sorting ignores case, so eigen.for stands between Brief_A4.FOR and
    // PaketAuf.FOR; sorting by byte value would put it last.
    EXPECT_EQ(progress.shown, expected);
}

TEST(Installation, AnUncompressedProgramFileIsCopiedAsItIs)
{
    Distribution d;
    // The content starts with "#!/bin/sh" and not with the SZDD magic, although the name ends in
    // an underscore. The content decides whether a file is expanded, not the name.
    writeBytes(d.path("karden_"), d.program);
    RecordingProgress progress;
    EXPECT_FALSE(install(d.request(), progress).failed());
    EXPECT_EQ(readBytes(d.target() + QStringLiteral("/kardeno")), d.program);
}

TEST(Installation, AMissingProgramFileLeavesTheOthersCopiedAndIsReported)
{
    Distribution d;
    QFile::remove(d.path("kardeno.qh_"));
    RecordingProgress progress;
    const InstallResult result = install(d.request(), progress);
    // One missing file gives exactly one failure and does not stop the run: the later program
    // files, the forms and the menu entries still follow.
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures.at(0).contains(QStringLiteral("kardeno.qh_"))) << result.failures.at(0).toStdString();
    EXPECT_EQ(readBytes(d.target() + QStringLiteral("/kardeno")), d.program);
    EXPECT_EQ(readBytes(d.target() + QStringLiteral("/kardeno.qch")), d.book);
    EXPECT_TRUE(QFileInfo::exists(d.target() + QStringLiteral("/Brief_A4.FOR")));
    EXPECT_TRUE(QFileInfo::exists(d.home.filePath(".local/share/applications/zek-kardeno.desktop")));
    // The closing status text appears after a run with failures too, so it says nothing about
    // success; InstallResult::failed() does.
    EXPECT_EQ(progress.shown.last(), QStringLiteral("alle Dateien kopiert!"));
}

TEST(Installation, NoFormsIsNoError)
{
    // Forms and export definitions are optional, in contrast to the program files, whose absence
    // is a failure.
    Distribution d;
    for (const char* name : {"Brief_A4.FOR", "PaketAuf.FOR", "Ku_WORD.EXP", "eigen.for"})
        QFile::remove(d.path(QLatin1String(name)));
    QDir(d.dir.path()).mkdir(QStringLiteral("ORDNER.FOR")); // a directory that matches is skipped
    RecordingProgress progress;
    const InstallResult result = install(d.request(), progress);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(progress.shown, (QStringList{"kardeno", "kardeno.qhc", "kardeno.qch", "alle Dateien kopiert!"}));
}

TEST(Installation, DamagedCompressedFileAndUnwritableTargetFail)
{
    Distribution d;
    const QByteArray whole = readBytes(d.path("kardeno.qc_"));
    // Cutting off 100 bytes leaves the header whole, so the file is still taken for a compressed
    // one, but its data end before the expanded size is reached.
    writeBytes(d.path("kardeno.qc_"), whole.left(whole.size() - 100));
    RecordingProgress progress;
    InstallResult result = install(d.request(), progress);
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures.at(0).contains(QStringLiteral("beschädigt"))) << result.failures.at(0).toStdString();
    // No part of the damaged book may be left under its final name.
    EXPECT_FALSE(QFileInfo::exists(d.target() + QStringLiteral("/kardeno.qch")));

    // A target below a file cannot be made: every copy fails, each is noted.
    writeBytes(d.path("kardeno.qc_"), whole);
    InstallRequest blocked = d.request();
    // A plain file stands where a directory would be needed, which stops the creation of the
    // target even for a user with all rights.
    writeBytes(d.home.filePath("datei"), "x");
    blocked.targetText = d.home.filePath("datei/KARDENO");
    result = install(blocked, progress);
    // Three program files, three .FOR files and one .EXP file make seven. The menu adds no
    // failure, as its locations lie elsewhere.
    EXPECT_EQ(result.failures.size(), 7);
}

TEST(Installation, ReplacesAnEarlierInstallationAndItsMenuEntries)
{
    Distribution d;
    RecordingProgress progress;
    InstallRequest first = d.request();
    // The first run goes to another directory, so that the menu entries name a path which the
    // second run has to replace.
    first.targetText = d.home.filePath("alt");
    ASSERT_FALSE(install(first, progress).failed());
    // This file plays the part of an older program already in the target; install() must overwrite
    // it.
    writeBytes(d.target() + QStringLiteral("/kardeno"), "altes Programm");
    ASSERT_FALSE(install(d.request(), progress).failed());
    EXPECT_EQ(readBytes(d.target() + QStringLiteral("/kardeno")), d.program);

    const QString entry =
        QString::fromUtf8(readBytes(d.home.filePath(".local/share/applications/zek-kardeno.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=") + d.target() + QStringLiteral("/kardeno\n")))
        << entry.toStdString();
    EXPECT_FALSE(entry.contains(d.home.filePath("alt")));
    // Still two files, the entry for the program and the one for its help: the second run replaced
    // them and added none.
    EXPECT_EQ(QDir(d.home.filePath(".local/share/applications")).entryList(QDir::Files).size(), 2);
}

TEST(Installation, NoMenuWritesNoEntries)
{
    Distribution d;
    RecordingProgress progress;
    EXPECT_FALSE(install(d.request(false), progress).failed());
    // Not even the parent directories may appear when the menu is not wanted.
    EXPECT_FALSE(QFileInfo::exists(d.home.filePath(".local")));
    EXPECT_FALSE(QFileInfo::exists(d.home.filePath(".config")));
}

// The disk fills up while a file of the installation, of its menu or of the distribution is written: the writer
// says so and the old file stays as it was. The files are smaller than Qt's write buffer, so that a buffered write
// would have reported success.
TEST(Installation, AFullDiskKeepsTheOldFileAndIsReported)
{
    QTemporaryDir dir;
    // Random bytes do not shrink when packed, so the program stays above the limit of 1000 bytes
    // in both directions, expanded and compressed.
    const QByteArray program = randomBytes(5000, 3);
    writeBytes(dir.filePath("bin/instkar"), "#!/bin/sh\n");
    writeBytes(dir.filePath("bin/kardeno"), program);
    writeBytes(dir.filePath("bin/kardeno.qhc"), "h");
    writeBytes(dir.filePath("bin/kardeno.qch"), "b");
    writeBytes(dir.filePath("karden_"), szdd::compress(program, 'o'));
    // Three directories of this test's own, given in the order applications, directories, merged
    // menus.
    const DesktopLocations where{dir.filePath("apps"), dir.filePath("dirs"), dir.filePath("menus")};
    // One writer to be tried. Its target is the file whose old content must survive, and write
    // runs the writer and passes on its result and its error text.
    struct Case {
        const char* name;
        QString target;
        // Has to be smaller than the new content, or the write would succeed and the case would
        // prove nothing.
        rlim_t limit;
        QStringList filesThere; // in the target's directory afterwards: no half-written file is left
        std::function<bool(QString*)> write;
    };
    // In the last case instkar is only ten bytes long and fits under the limit, so it is in place
    // before karden_ fails. That is why two files are expected there. The lambdas hold references
    // to the locals above and are run only within this test.
    const Case cases[] = {
        {"an expanded program file",
         dir.filePath("ziel/kardeno"),
         1000,
         {"kardeno"},
         [&](QString* error) { return copyExpanded(dir.filePath("karden_"), dir.filePath("ziel/kardeno"), error); }},
        {"a desktop entry",
         where.applicationsDir + "/zek-kardeno.desktop",
         50,
         {"zek-kardeno.desktop"},
         [&](QString* error) { return writeDesktopMenu(installationMenu(dir.filePath("ziel")), where, error); }},
        {"a compressed file of the distribution",
         dir.filePath("dist/karden_"),
         1000,
         {"instkar", "karden_"},
         [&](QString* error) {
             return buildDistribution(dir.filePath("bin"), dir.filePath("formulare"), dir.filePath("dist"), error);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the limit applies; this also makes the directory of the target.
        writeBytes(c.target, "die alte Fassung");
        QString error;
        // Starts as true so that only a writer which reports the failure itself passes the check
        // below.
        bool written = true;
        {
            // The limit has a block of its own, so that it covers the writer alone and is lifted
            // before the results are checked.
            test::FileSizeLimit limit(c.limit);
            written = c.write(&error);
        }
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.contains(QStringLiteral("kann nicht geschrieben werden"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Die Datei ist zu groß"))) << error.toStdString();
        // The old content is still whole, so the writer cannot have emptied or overwritten the
        // target before the new content was complete.
        EXPECT_EQ(readBytes(c.target), "die alte Fassung");
        EXPECT_EQ(QFileInfo(c.target).dir().entryList(QDir::Files, QDir::Name), c.filesThere);
    }
}

TEST(DesktopEntries, PassDesktopFileValidate)
{
    QTemporaryDir home;
    // Puts a blank, an umlaut, double quotes, a dollar sign, a percent sign and a backslash into
    // one path, the characters that need care in an Exec line.
    const QString awkward = home.filePath(QStringLiteral("Büro \"Programme\" $HOME 100%/back\\slash"));
    for (const QString& installDir : {home.filePath("KARDENO"), awkward}) {
        // Both rounds write to the same places, so the second also shows that existing entries are
        // replaced.
        const DesktopLocations where{home.filePath("apps"), home.filePath("dirs"), home.filePath("menus")};
        QString error;
        ASSERT_TRUE(writeDesktopMenu(installationMenu(installDir), where, &error)) << error.toStdString();
        const QStringList files{where.applicationsDir + "/zek-kardeno.desktop",
                                where.applicationsDir + "/zek-kardeno-hilfe.desktop",
                                where.directoriesDir + "/zek-buero-anwendungen.directory"};
        for (const QString& file : files) {
            QString output;
            EXPECT_EQ(runTool(QStringLiteral("desktop-file-validate"), {file}, &output), 0) << output.toStdString();
            // Warnings count as failures here, even when the tool returns 0.
            EXPECT_TRUE(output.trimmed().isEmpty()) << file.toStdString() << ": " << output.toStdString();
        }
        const QString menu = QString::fromUtf8(readBytes(where.mergedMenusDir + "/zek-buero-anwendungen.menu"));
        EXPECT_TRUE(menu.contains(QStringLiteral("<Name>ZEK - Büro - Anwendungen</Name>")));
        EXPECT_TRUE(menu.contains(QStringLiteral("<Filename>zek-kardeno-hilfe.desktop</Filename>")));
        const QString help = QString::fromUtf8(readBytes(files.at(1)));
        EXPECT_TRUE(help.contains(QStringLiteral("Name=ZEK-Kardeno Hilfe\n")));
        // The blank before and the line break after show that --help-book is a separate, last
        // argument and has not slipped into the quotes around the path.
        EXPECT_TRUE(help.contains(QStringLiteral(" --help-book\n")));
    }
}

TEST(DesktopEntries, ExecValuesQuoteReservedCharacters)
{
    // Each argument is treated by itself: the blank in "Büro Programme" puts quotes around the
    // path but not around --help-book. Inside the quotes a backslash goes before each double
    // quote, dollar sign, backtick and backslash. A percent sign is doubled because it starts a
    // field code, and that alone needs no quotes. An empty argument becomes a pair of quotes, or
    // it would vanish from the command line.
    const struct {
        QStringList command;
        const char* exec;
    } cases[] = {
        {{"/opt/kardeno/kardeno"}, "/opt/kardeno/kardeno"},
        {{"/opt/Büro Programme/kardeno", "--help-book"}, "\"/opt/Büro Programme/kardeno\" --help-book"},
        {{"/a\"b/$x/`c`/d\\e"}, "\"/a\\\"b/\\$x/\\`c\\`/d\\\\e\""},
        {{"/100%/k"}, "/100%%/k"},
        {{""}, "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopExecValue(c.command), QString::fromUtf8(c.exec)) << c.exec;
    // Plain string values have rules of their own: a backslash is doubled, and a line break
    // becomes a backslash and an n, as a real one would end the entry's line.
    EXPECT_EQ(desktopStringValue(QStringLiteral("a\\b\nc")), QStringLiteral("a\\\\b\\nc"));
}
