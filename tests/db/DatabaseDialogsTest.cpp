/*
 * Checks the real Qt file dialogs and the menu commands that lead to them. Because a modal dialog
 * blocks its caller, answerNextDialog() has to be called first; it leaves a callback that notes
 * the dialog's look in a SeenDialog and then accepts or rejects it. The last test goes the whole
 * way, from the command table through the dialog to the state and the configuration file.
 */
#include "DbTestSupport.h"
#include "../FileDialogs.h"

#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "db/ui/DatabaseFileDialogs.h"

#include <QApplication>
#include <QFileDialog>

#include <gtest/gtest.h>

using namespace kardeno;
using namespace kardeno::test;

namespace kardeno {
// Declared here by hand, so name, namespace and parameter must match the definitions or the test
// does not link.
void registerDatabaseCommands(CommandTable& table);
void registerSettingsCommands(CommandTable& table);
} // namespace kardeno

namespace {

// answerNextDialog() fills this by position, so the order of the members must match the list
// there.
struct SeenDialog {
    QString title;
    QStringList filters;
    QString defaultSuffix;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
};

// Answers the next file dialog with path (or cancels it when path is empty) and notes how it looked.
void answerNextDialog(SeenDialog& seen, const QString& path)
{
    // The callback runs after this function has returned. path is therefore copied into it, while
    // seen is a reference and must live until the dialog is closed.
    whenModal<QFileDialog>([&seen, path](QFileDialog* dialog) {
        seen = {dialog->windowTitle(), dialog->nameFilters(), dialog->defaultSuffix(), dialog->acceptMode(),
                dialog->fileMode()};
        if (path.isEmpty())
            dialog->reject();
        else
            chooseInFileDialog(dialog, path); // the file dialog's own checks run on Enter
    });
}

// QApplication keeps a reference to argc and uses argv for its whole life, so these members are
// declared before app and destroyed after it.
struct UiFixture : DbFixture {
    int argc = 1;
    // Seven letters and the closing zero fill the eight bytes exactly.
    char name[8] = "db_test";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

TEST(DatabaseFileDialogs, OpenDialogHasItsTitleAndFilters)
{
    UiFixture f;
    f.writeFile(f.path(QStringLiteral("Da.ADR")), QByteArray());
    DatabaseFileDialogs dialogs(nullptr);
    SeenDialog seen;
    answerNextDialog(seen, f.path(QStringLiteral("Da.ADR")));
    EXPECT_EQ(dialogs.chooseDatabaseToOpen(), f.path(QStringLiteral("Da.ADR")));
    EXPECT_EQ(seen.title, QStringLiteral("Datenbank wählen"));
    EXPECT_EQ(seen.filters, (QStringList{QStringLiteral("ZEK-Kardeno (*.ADR)"), QStringLiteral("ZEK-Belvina (*.ARD)"),
                                         QStringLiteral("Alle Dateien (*.*)")}));
    EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);

    // An empty path makes the callback reject the dialog, which the caller sees as an empty
    // string.
    answerNextDialog(seen, QString());
    EXPECT_EQ(dialogs.chooseDatabaseToOpen(), QString());
}

TEST(DatabaseFileDialogs, SaveDialogAddsTheDefaultExtension)
{
    UiFixture f;
    DatabaseFileDialogs dialogs(nullptr);
    SeenDialog seen;
    // Typed without an extension; the default suffix turns Neu into Neu.ADR.
    answerNextDialog(seen, f.path(QStringLiteral("Neu")));
    EXPECT_EQ(dialogs.chooseDatabaseToSave(QStringLiteral("NEU: Datenbank wählen")), f.path(QStringLiteral("Neu.ADR")));
    EXPECT_EQ(seen.title, QStringLiteral("NEU: Datenbank wählen"));
    EXPECT_EQ(seen.filters,
              (QStringList{QStringLiteral("ZEK-Kardeno (*.ADR)"), QStringLiteral("Alle Dateien (*.*)")}));
    EXPECT_EQ(seen.defaultSuffix, QStringLiteral("ADR"));
    EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);
}

TEST(DatabaseCommandRegistration, MenuItemsRunTheCommands)
{
    UiFixture f;
    CommandTable table;
    registerDatabaseCommands(table);
    registerSettingsCommands(table);
    for (int index : {MainMenuIndex::NewDatabase, MainMenuIndex::OpenDatabase, MainMenuIndex::SaveDatabaseAs,
                      MainMenuIndex::DeleteDatabase, MainMenuIndex::SaveSettings})
        EXPECT_TRUE(table.has(index)) << index;

    PlainCommandServices services(f.context);
    SeenDialog seen;
    answerNextDialog(seen, f.path(QStringLiteral("Zweite")));
    (*table.find(MainMenuIndex::NewDatabase))(services);
    EXPECT_EQ(f.context.state.databasePath, f.path(QStringLiteral("Zweite.ADR")));
    // At least one refresh is required, not an exact number.
    EXPECT_GE(services.refreshCount, 1);

    (*table.find(MainMenuIndex::SaveSettings))(services);
    // The settings are saved after the new database was chosen, so the file must already name
    // Zweite.ADR.
    EXPECT_TRUE(f.fileBytes(f.path(QStringLiteral("ZEKKarde.CFG"))).contains(f.path(QStringLiteral("Zweite.ADR")).toUtf8()));
}

} // namespace
