// The print commands of the menus before their window opens, and the dialog "Formulare".

#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/job/FormPrintCommands.h"
#include "print/job/FormsSettings.h"

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

// Answers the file questions with preset texts and records that they were asked. An answer that
// was not set is an empty string, which stands for a dialog closed without a choice.
struct ScriptedFiles : FormFileChooser {
    QString formAnswer;
    QString letterAnswer;
    QStringList formStarts; // where each "Formular auswählen" started
    int letterQuestions = 0;

    QString chooseFormFile(const QString& startPath) override
    {
        formStarts << startPath;
        return formAnswer;
    }
    QString chooseLetterText() override
    {
        ++letterQuestions;
        return letterAnswer;
    }
};

// Every printer has a different number of copies, so the number found afterwards shows which
// printer's entry was taken. 42 belongs to none of them and therefore reveals a command that left
// the current copies alone.
AppSettings settingsWithCopies()
{
    AppSettings settings = AppSettings::defaults(QStringLiteral("/opt/kardeno"), QStringLiteral("05.03.2024"));
    settings.settingFlags[13] = 7; // standard printer
    settings.settingFlags[10] = 3; // label printer
    settings.settingFlags[11] = 5; // envelope printer
    settings.settingFlags[12] = 9; // DL envelope printer
    settings.settingFlags[CurrentCopiesFlag] = 42;
    return settings;
}

TEST(PrintCommandsTest, EachCommandOpensItsWindowWithFormPrinterAndCopies)
{
    struct Case {
        const PrintCommand* command;
        const char* title;
        QString form;
        int slot;
        // The parcel label, for instance, takes the 3 of the label printer, the A4 letter the 5 of
        // the envelope printer. 42 means that the command must not touch the value.
        int copiesAfter; // SettingFlags 4 afterwards
    };
    const Case cases[] = {
        {&PrintCommands::ParcelLabel, "Paketaufkleber drucken", "/opt/kardeno/PaketAuf.FOR", 2, 3},
        {&PrintCommands::ParcelCard, "Paketkarte drucken", "/opt/kardeno/PaketKar.FOR", 3, 42}, // left alone
        {&PrintCommands::LetterA4, "A4 Brief drucken", "/opt/kardeno/Brief_A4.FOR", 3, 5},
        {&PrintCommands::LetterA5, "A5 Brief drucken", "/opt/kardeno/Brief_A5.FOR", 3, 5},
        {&PrintCommands::LetterDl, "DL - Brief drucken", "/opt/kardeno/Brief_Dl.FOR", 4, 9},
        {&PrintCommands::OwnForm, "Kundenformular drucken", "/daten/eigen.FOR", 1, 7},
        {&PrintCommands::SerialLetters, "Serienbrief drucken", "/daten/rundbrief.TXT", 1, 7},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because the command writes the copies into the settings and
        // would otherwise pass them on to the next case.
        AppSettings settings = settingsWithCopies();
        ScriptedFiles files;
        files.formAnswer = QStringLiteral("/daten/eigen.FOR");
        // The blanks around the name have to be gone in the request, or the path would name a
        // different file.
        files.letterAnswer = QStringLiteral("  /daten/rundbrief.TXT ");
        const auto request = preparePrintCommand(*c.command, settings, files);
        // The checks below read the request, so a refused command has to end the test here.
        ASSERT_TRUE(request) << c.title;
        EXPECT_EQ(request->title, QString::fromUtf8(c.title));
        EXPECT_EQ(request->formPath, c.form) << c.title;
        EXPECT_EQ(request->slot, c.slot) << c.title;
        EXPECT_EQ(settings.settingFlags[CurrentCopiesFlag], c.copiesAfter) << c.title;
        // Only the two commands without a form of their own ask for one.
        const bool asks = c.command == &PrintCommands::OwnForm || c.command == &PrintCommands::SerialLetters;
        EXPECT_EQ(files.formStarts.size() + files.letterQuestions, asks ? 1 : 0) << c.title;
    }
}

TEST(PrintCommandsTest, NoFileChosenStopsTheCommandBeforeTheCopies)
{
    for (const PrintCommand* command : {&PrintCommands::OwnForm, &PrintCommands::SerialLetters}) {
        AppSettings settings = settingsWithCopies();
        ScriptedFiles files;
        // Covers two forms of no choice: the own form gets an empty answer, the serial letter one
        // made of blanks only.
        files.letterAnswer = QStringLiteral("   ");
        EXPECT_FALSE(preparePrintCommand(*command, settings, files)) << command->windowTitle;
        // The order matters: the file is asked for first, so a cancelled command leaves the
        // current copies as they were.
        EXPECT_EQ(settings.settingFlags[CurrentCopiesFlag], 42);
    }
    // "Formular auswählen" of "&eigenes Formular..." starts empty.
    AppSettings settings = settingsWithCopies();
    ScriptedFiles files;
    preparePrintCommand(PrintCommands::OwnForm, settings, files);
    EXPECT_EQ(files.formStarts, QStringList{QString()});
}

// The controller is declared last because members are built in the order of declaration and it is
// given the settings, the files and the alerts. The two callbacks only count, so saving and
// reloading can be checked without a configuration file.
struct FormsControllerTest : ::testing::Test {
    AppSettings settings = settingsWithCopies();
    ScriptedFiles files;
    ScriptedAlerts alerts;
    int saves = 0;
    int reloads = 0;
    FormsController controller{settings, files, &alerts, [this] { ++saves; }, [this] { ++reloads; }};
};

TEST_F(FormsControllerTest, EachButtonEditsTheSettingOfItsId)
{
    // Positions in settingTexts, in the order of the buttons. They are written out as numbers so
    // that a changed enum value, which would make a button edit another setting, is noticed.
    const int ids[] = {19, 15, 16, 17, 38, 39, 52, 18};
    ASSERT_EQ(FormsController::Buttons.size(), 8u);
    for (std::size_t i = 0; i < FormsController::Buttons.size(); ++i) {
        const FormSetting setting = FormsController::Buttons[i].setting;
        EXPECT_EQ(static_cast<int>(setting), ids[i]);
        // Copied before the call, since chooseForm overwrites the entry and the starting path has
        // to be compared with the old one.
        const QByteArray before = settings.settingTexts[ids[i]];
        files.formAnswer = QStringLiteral("/formulare/Nummer%1.FOR").arg(ids[i]);
        controller.chooseForm(setting);
        // The dialog starts at the form assigned so far.
        EXPECT_EQ(files.formStarts.last(), fromAnsi(before));
        EXPECT_EQ(settings.settingTexts[ids[i]], toAnsi(files.formAnswer));
    }
    // Choosing changes only the settings in memory. They are saved once on accept, however many
    // forms were chosen, and cancel reloads instead of saving.
    EXPECT_EQ(saves, 0);
    controller.accept();
    EXPECT_EQ(saves, 1);
    controller.cancel();
    EXPECT_EQ(reloads, 1);
}

TEST_F(FormsControllerTest, NoFileChosenKeepsTheOldAssignment)
{
    const QByteArray before = settings.settingTexts[38];
    for (const QString& answer : {QString(), QStringLiteral("   ")}) {
        // A closed dialog is no error, so neither an empty answer nor one of blanks may lead to a
        // message.
        files.formAnswer = answer;
        controller.chooseForm(FormSetting::LetterA4);
        EXPECT_EQ(settings.settingTexts[38], before);
    }
    EXPECT_FALSE(alerts.anyShown());
}

// Each setting is one line of Windows-1252 in the configuration file: a name that would break the file or could
// not be read back is refused with a message.
TEST_F(FormsControllerTest, NamesTheConfigurationCannotHoldAreRefused)
{
    const QByteArray before = settings.settingTexts[17];
    // The line break would split the setting into two lines, and "Ł" and "ź" have no byte in
    // Windows-1252. The first case is a problem of the file format, the second one of the
    // character set.
    for (const QString& answer :
         {QStringLiteral("/formulare/zwei\nZeilen.FOR"), QStringLiteral("/formulare/Łódź.FOR")}) {
        alerts.clear();
        files.formAnswer = answer;
        controller.chooseForm(FormSetting::AddressList);
        EXPECT_EQ(settings.settingTexts[17], before) << answer.toStdString();
        EXPECT_EQ(alerts.shown().size(), 1) << answer.toStdString();
    }
    // Umlauts and "&" are within the character set, so this name must be accepted and come back
    // unchanged.
    files.formAnswer = QStringLiteral("/formulare/Müller & Söhne.FOR");
    controller.chooseForm(FormSetting::AddressList);
    EXPECT_EQ(fromAnsi(settings.settingTexts[17]), files.formAnswer);
}

} // namespace
