/*
 * Prints address lists to real PDF files and checks the text that pdftotext finds in them. SetUp
 * points a context at a temporary directory, copies the form there and stores three addresses in a
 * new database. A test then writes the record indexes it wants into a list file and passes its
 * path to print, which opens the database again through the same context. The paths in the context
 * must therefore be set before the first AddressDatabase is made.
 */
#include "TestSupport.h"

#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/job/AddressListPrintout.h"
#include "settings/AppContext.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

// A database of three addresses, the standard address-list form and a print list file in a fresh directory.
class AddressListPrintoutTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock;
    AppContext context;

    void SetUp() override
    {
        ensureGuiApp();
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.programDir = dir.path();
        context.state.tempDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), clock.dateText());
        context.state.databasePath = dir.filePath(QStringLiteral("Liste.ADR"));
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;
        ASSERT_TRUE(QFile::copy(QStringLiteral(KARDENO_SOURCE_DIR "/forms/Ku_Lis.FOR"), dir.filePath("Ku_Lis.FOR")));

        AddressDatabase db(context);
        const char* names[] = {"Ahrens", "Brandt", "Claussen"};
        for (int i = 0; i < 3; ++i) {
            db.clearAddress();
            db.address.setField(AddressRecord::Name, names[i]);
            db.address.setField(AddressRecord::Ort, "Fulda");
            db.newSlot = true;
            db.writeAddress(i);
        }
    }

    // Each call overwrites the same file, so only the latest list can be printed.
    QString listFile(const QByteArray& lines)
    {
        const QString path = dir.filePath(QStringLiteral("DruckLst.TMP"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(lines);
        return path;
    }

    PrintJob::Outcome print(const QString& listPath, const QString& pdf)
    {
        FormJobTarget target;
        target.destination.kind = PrintDestination::Kind::PdfFile;
        target.destination.pdfPath = pdf;
        target.destination.resolution = 300;
        AddressDatabase db(context);
        return printAddressList(db, listPath, 1, target).outcome;
    }

    // The final "-" sends the text to standard output. If the tool cannot run, the result is empty
    // and the checks for expected names fail.
    static QString pdfText(const QString& pdf)
    {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        tool.waitForFinished(60000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
};

TEST_F(AddressListPrintoutTest, PrintsTheListedAddressesOnly)
{
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    // The first line is a head line and no address: the lines after it, 2 and 0, choose Claussen
    // and then Ahrens. Were the first 0 taken as an index, Ahrens would come out ahead of
    // Claussen.
    ASSERT_EQ(print(listFile("0\r\n2\r\n0\r\n"), pdf), PrintJob::Outcome::Printed);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Claussen"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ahrens")));
    EXPECT_FALSE(text.contains(QStringLiteral("Brandt")));
    EXPECT_LT(text.indexOf(QStringLiteral("Claussen")), text.indexOf(QStringLiteral("Ahrens"))); // list order
}

TEST_F(AddressListPrintoutTest, AMissingFormPrintsNothing)
{
    // Entry 17 holds the path of the list's form as ANSI bytes, hence the conversion. The copied
    // form is still in the directory but must not be used instead.
    context.settings.settingTexts[17] = toAnsi(dir.filePath(QStringLiteral("Fehlt.FOR")));
    const QString pdf = dir.filePath(QStringLiteral("leer.pdf"));
    EXPECT_NE(print(listFile("0\r\n1\r\n"), pdf), PrintJob::Outcome::Printed);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace kardeno::test
