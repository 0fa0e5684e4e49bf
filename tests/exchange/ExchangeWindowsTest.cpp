// The import and export dialogs and the field-assignment window, driven with real mouse clicks and keys.
#include "exchange/Zekexim.h"
#include "exchange/ui/ExchangeDialogs.h"
#include "exchange/ui/FieldAssignmentWindow.h"
#include "platform/Beep.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

// Holds the QApplication that widgets need. It keeps referring to argc and argv for its whole
// life, so both are members declared before app: built earlier and destroyed later.
struct Windows : ::testing::Test {
    int argc = 1;
    // A writable array, because argv takes char* and a string literal is const.
    char name[16] = "exchange_test";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    int beeps = 0;

    // The handler captures this, so the destructor has to take it out again; a later beep would
    // otherwise count into a destroyed fixture.
    Windows() { setBeepHandler([this] { ++beeps; }); }
    ~Windows() override { setBeepHandler({}); }

    template <typename T> static T* child(QWidget& parent, const char* objectName)
    {
        // EXPECT_NE records the failure with the object name but does not stop the test, so null
        // can still reach the caller.
        T* widget = parent.findChild<T*>(QLatin1String(objectName));
        EXPECT_NE(widget, nullptr) << objectName;
        return widget;
    }
    // A radio button or check box takes clicks on its mark and label only: click near its left edge.
    static void click(QAbstractButton* button)
    {
        const bool marked = qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button);
        // A null QPoint makes QTest click the centre of the widget, which suits push buttons;
        // marked buttons get x = 8 at half their height instead.
        QTest::mouseClick(button, Qt::LeftButton, {}, marked ? QPoint(8, button->height() / 2) : QPoint());
    }
    static void clickRow(QListWidget* list, int row)
    {
        // visualItemRect counts in viewport coordinates, so the click goes to the viewport and not
        // to the list itself. The row has to be scrolled into view for the click to meet it.
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(Windows, ImportDialogStartsOnWordAndReturnsTheChosenFormat)
{
    ExchangeDialog dialog(ExchangeDialog::Direction::Import);
    dialog.show();
    // Focus and key checks depend on the window being active, so the test stops here if it does
    // not become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import"));
    EXPECT_TRUE(child<QRadioButton>(dialog, "customerFile")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "formatWord")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(dialog, "startButton"));
    EXPECT_EQ(child<QPushButton>(dialog, "variousButton")->text(), QStringLiteral("di&verse Datenbanken"));

    click(child<QRadioButton>(dialog, "formatDBase"));
    EXPECT_FALSE(child<QRadioButton>(dialog, "formatWord")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "customerFile")->isChecked()) << "each box is a group of its own";
    click(child<QCheckBox>(dialog, "oemCheck"));
    // The key goes to the dialog, not to a button: Return must reach the start button as the
    // default one.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.choice(), ExchangeDialog::Choice::Exchange);
    EXPECT_EQ(dialog.format(), 3);
    EXPECT_TRUE(dialog.convertOem());
}

TEST_F(Windows, ExportDialogFormatIndexIsTheButtonIdMinus107)
{
    struct Case {
        const char* button;
        int format;
    };
    // The index does not follow the order on screen: formatComma is shown third but gives 3, while
    // formatOwn gives 2.
    for (const Case& c : {Case{"formatWord", 0}, Case{"formatAmiPro", 1}, Case{"formatComma", 3}, Case{"formatOwn", 2}}) {
        // A fresh dialog per case, since Return ends it and a chosen button would carry over into
        // the next case.
        ExchangeDialog dialog(ExchangeDialog::Direction::Export);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        click(child<QRadioButton>(dialog, c.button));
        EXPECT_TRUE(child<QRadioButton>(dialog, c.button)->isChecked()) << c.button;
        QTest::keyClick(&dialog, Qt::Key_Return); // "&Exportieren" is the default button
        EXPECT_EQ(dialog.format(), c.format) << c.button;
        EXPECT_FALSE(dialog.convertOem());
    }
    ExchangeDialog dialog(ExchangeDialog::Direction::Export);
    dialog.show();
    EXPECT_EQ(child<QCheckBox>(dialog, "oemCheck")->text(), QStringLiteral("Texte umwandeln ins OEM-Format"));
    EXPECT_EQ(child<QRadioButton>(dialog, "formatComma")->geometry().y(), 80) << "shown third";
    // This button ends the dialog with a choice of its own, without "&Exportieren" being pressed.
    click(child<QPushButton>(dialog, "variousButton"));
    EXPECT_EQ(dialog.choice(), ExchangeDialog::Choice::VariousDatabases);

    ExchangeDialog cancelled(ExchangeDialog::Direction::Export);
    cancelled.show();
    click(child<QPushButton>(cancelled, "cancelButton"));
    EXPECT_EQ(cancelled.choice(), ExchangeDialog::Choice::Cancelled);
}

TEST_F(Windows, AssignmentListsFollowTheFocusedList)
{
    ImportFields fields(3);
    fields[0].name = "NAME";
    fields[1].name = "ORT";
    fields[2].name = "PLZ";
    FieldAssignment assignment(fields);
    // One inner list per record, one value per field. The tooltips below turn this round: field 0
    // collects "Meier", "Weiß" and "Schulz und Sohn" from the three records. Empty values drop
    // out, so ORT shows just "Fulda", and a line break, be it \r\n or \n, becomes one blank.
    assignment.setSamples({{"Meier", "Fulda", "36037"},
                           {toAnsi(QStringLiteral("Weiß")), "", "50667"},
                           {"Schulz\r\nund Sohn", "", "\"\n\""}}); // quoted merge values with line breaks
    FieldAssignmentWindow window(assignment);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QListWidget* targets = window.addressFields();
    QListWidget* imports = window.importFields();
    // "nicht importieren" in row 0 plus 24 address fields, so a row number is at the same time the
    // target number.
    ASSERT_EQ(targets->count(), 25);
    EXPECT_EQ(targets->item(0)->text(), QStringLiteral("nicht importieren"));
    EXPECT_EQ(targets->item(7)->text(), QStringLiteral("Straße"));
    EXPECT_EQ(imports->item(1)->text(), QStringLiteral("ORT"));
    EXPECT_EQ(imports->item(0)->toolTip(), QStringLiteral("Meier, Weiß, Schulz und Sohn"));
    EXPECT_EQ(imports->item(1)->toolTip(), QStringLiteral("Fulda"));
    EXPECT_EQ(imports->item(2)->toolTip(), QStringLiteral("36037, 50667, \" \"")) << "one line per field";
    EXPECT_EQ(targets->currentRow(), 0);
    EXPECT_EQ(imports->currentRow(), 0);

    // NAME -> Name, ORT -> Ort.
    clickRow(imports, 0);
    clickRow(targets, 5);
    // A click on a target is written to the assignment at once, for the field current in the
    // import list; no button is needed.
    EXPECT_EQ(assignment.fields()[0].target, 5);
    clickRow(imports, 1);
    EXPECT_EQ(targets->currentRow(), 0) << "ORT has no target yet";
    clickRow(targets, 9);
    EXPECT_EQ(assignment.fields()[1].target, 9);
    clickRow(imports, 0);
    // Going back to NAME brings its target 5 back into the other list, so the selection follows
    // the stored assignment and not the last click.
    EXPECT_EQ(targets->currentRow(), 5);

    // A default for Ort.
    clickRow(imports, 1);
    // Choosing ORT has moved the target list to row 9, so the typed default belongs to target 9.
    // Defaults are kept by target, not by import field.
    QTest::mouseClick(window.defaultEdit(), Qt::LeftButton);
    QTest::keyClicks(window.defaultEdit(), QStringLiteral("Fulda"));
    click(child<QPushButton>(window, "assignDefault"));
    EXPECT_EQ(assignment.defaults()[9], "Fulda");
    EXPECT_EQ(QApplication::focusWidget(), targets);
    EXPECT_EQ(beeps, 0);

    // No default for "nicht importieren": the beep.
    clickRow(targets, 0);
    // Row 0 takes the target away from ORT. The default of target 9 survives this, as the edit
    // field shows once row 9 is clicked again.
    EXPECT_EQ(assignment.fields()[1].target, 0);
    click(child<QPushButton>(window, "assignDefault"));
    EXPECT_EQ(beeps, 1);

    clickRow(targets, 9);
    EXPECT_EQ(window.defaultEdit()->text(), QStringLiteral("Fulda")) << "the edit field shows the target's default";
    click(child<QPushButton>(window, "startButton"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(Windows, SeparatorDialogTakesOneCharacter)
{
    SeparatorDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Trennzeichen"));
    EXPECT_EQ(dialog.separator(), ';');
    auto* input = child<QLineEdit>(dialog, "separatorInput");
    QTest::keyClicks(input, QStringLiteral("|x"));
    // Of the two typed characters the first one counts.
    EXPECT_EQ(dialog.separator(), '|');
    input->clear();
    QTest::keyClicks(input, QStringLiteral(" "));
    EXPECT_EQ(dialog.separator(), ';') << "a blank input keeps \";\"";
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Three stages in one directory: no program, a file without execute permission, and the same file
// made executable. Just the last may report a start.
TEST(Zekexim, StartedOnlyWhenAnExecutableIsThere)
{
    QTemporaryDir dir;
    EXPECT_FALSE(startZekexim(dir.path()));
    QFile program(dir.filePath(QStringLiteral("ZEKEXIM.EXE")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // A shell script plays the program. It creates "started" under a relative name, so the file
    // turns up in dir only if the program was started with dir as its working directory.
    program.write("#!/bin/sh\ntouch started\n");
    program.close();
    EXPECT_FALSE(startZekexim(dir.path())) << "not executable";
    // Adds the owner's execute right to the rights already there instead of replacing them.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    EXPECT_TRUE(startZekexim(dir.path()));
    // The program runs beside the test, so the file may come later than the return of
    // startZekexim. The loop waits up to 100 times 20 ms, about two seconds, and ends early once
    // the file exists.
    for (int i = 0; i < 100 && !QFile::exists(dir.filePath(QStringLiteral("started"))); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("started"))));
}

} // namespace
