// "Druckvorschau" where a user reaches it: "&Vorschau" of the print range dialog, of "Aufkleberdruck" and of the
// editor's "&Datei" menu, driven with real events on the offscreen platform. The pages shown are the pages the
// printout prints: as many as its PDF has, each equal pixel for pixel to the page drawn on its own.

#include "../ModalWindows.h"
#include "TestSupport.h"

#include "addresswin/ui/AddressWindow.h"
#include "app/ui/MainWindow.h"
#include "app/wiring/RegisterCommands.h"
#include "db/AddressDatabase.h"
#include "editor/EditorMemory.h"
#include "editor/EditorMenu.h"
#include "editor/ui/EditorCommands.h"
#include "editor/ui/EditorTextEdit.h"
#include "editor/ui/EditorWindow.h"
#include "gridform/ui/GridFormView.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/job/FormPrintCommands.h"
#include "print/job/PrinterChoice.h"
#include "print/job/PrinterSlots.h"
#include "print/labels/LabelSheetForm.h"
#include "print/preview/PreviewPages.h"
#include "print/preview/PrintoutPreviews.h"
#include "print/ui/LabelSheetDialog.h"
#include "print/ui/PreviewPageView.h"
#include "print/ui/PrintPreviewWindow.h"
#include "print/ui/PrintRangeDialog.h"
#include "settings/ConfigFile.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kardeno;

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "preview_entries_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const int at = static_cast<int>(info.indexOf(QStringLiteral("Pages:")));
    return at < 0 ? -1 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}

QChar accessKey(const QString& caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    return amp < 0 || amp + 1 >= caption.size() ? QChar() : caption.at(amp + 1).toLower();
}

// The access keys of the captions: each letter once.
void expectDistinctAccessKeys(const QStringList& captions)
{
    QSet<QChar> keys;
    for (const QString& caption : captions) {
        const QChar key = accessKey(caption);
        if (key.isNull())
            continue;
        EXPECT_FALSE(keys.contains(key)) << "access key " << QString(key).toStdString() << " twice, in "
                                         << caption.toStdString();
        keys.insert(key);
    }
}

QStringList buttonCaptions(QWidget* window)
{
    QStringList captions;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->isVisible())
            captions << b->text();
    }
    return captions;
}

// Every page the window shows equals the reference's page at the resolution shown: paged through with Bild ab.
// The pages shown are added to shown when it is given.
void expectPagesEqual(PrintPreviewWindow* window, PreviewPages& reference, std::vector<QImage>* shown = nullptr)
{
    // The offscreen platform may give the activation back to the dialog clicked last; a user clicks the preview.
    for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i) {
        window->activateWindow();
        QTest::qWait(10);
    }
    ASSERT_EQ(QApplication::activeWindow(), window);
    reference.countPages(60000);
    ASSERT_TRUE(reference.countComplete());
    QTest::keyClick(window->scrollArea(), Qt::Key_Home);
    for (int page = 0; page < reference.countedPages(); ++page) {
        if (page > 0)
            QTest::keyClick(window->scrollArea(), Qt::Key_PageDown);
        ASSERT_EQ(window->navigator().page(), page);
        const QImage drawn = window->pageView()->image().convertToFormat(QImage::Format_RGB32);
        const QImage expected = reference.renderPage(page, window->shownDpi());
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn, expected.convertToFormat(QImage::Format_RGB32))
            << "page " << page + 1 << " at " << window->shownDpi() << " dpi";
        if (shown)
            shown->push_back(drawn);
    }
}

QPushButton* namedButton(QWidget* window, const char* name)
{
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_TRUE(button) << name;
    return button;
}

class PreviewEntriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(dir.isValid());
        for (const QString& form : QDir(QStringLiteral(KARDENO_SOURCE_DIR "/forms")).entryList({"*.FOR"}))
            ASSERT_TRUE(QFile::copy(QStringLiteral(KARDENO_SOURCE_DIR "/forms/") + form, dir.filePath(form)));
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.programDir = dir.path();
        context.state.windowsDir = dir.path();
        context.state.tempDir = dir.path();
        context.state.databasePath = dir.filePath(QStringLiteral("Kunden.ADR"));
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        // Every printer writes a PDF file.
        for (int slot = 1; slot <= PrinterSlotCount; ++slot) {
            PrinterChoice pdf = slotChoice(context.settings, slot);
            pdf.pdfFile = pdfPath(slot);
            pdf.resolution = 150;
            context.settings.printerSlots[slot - 1] = pdf.toBlocks();
        }
        saveSettings(context);

        QFile db(context.state.databasePath);
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        const QByteArray longName(40, 'W');
        for (const auto& [name, town] : {std::pair{"Meier", "Bonn"}, std::pair{"**gelöscht**", ""},
                                         std::pair{"Schulze", "Hamburg"}, std::pair{"Kühn", "Hamburg"}}) {
            AddressRecord r;
            if (QByteArray(name) == "**gelöscht**") {
                r.setField(AddressRecord::Kundennummer, toAnsi(QString::fromUtf8(name)));
            } else {
                r.setField(AddressRecord::Kundennummer, QByteArray::number(db.pos() / 542 + 1));
                r.setField(AddressRecord::Anrede, "Herrn");
                r.setField(AddressRecord::Name, toAnsi(QString::fromUtf8(name)));
                r.setField(AddressRecord::Firma, "Handelsgesellschaft " + longName);
                r.setField(AddressRecord::Strasse, toAnsi(QStringLiteral("Lange Straße 1")));
                r.setField(AddressRecord::Ort, toAnsi(QString::fromUtf8(town)));
                r.setField(AddressRecord::Plz, "12345");
            }
            r.setSpecialLink(-1);
            r.setMultimediaLink(-1);
            db.write(r.bytes);
        }
        registerAllCommands(commands);
    }

    // The pages the batch command writes with --png at dpi, in their order.
    std::vector<QImage> batchPictures(const QStringList& command, int dpi)
    {
        const QString pictures = dir.filePath(QStringLiteral("seiten"));
        QProcess batch;
        batch.start(QStringLiteral(KARDENO_BIN_DIR "/kardeno"),
                    command + QStringList{QStringLiteral("--program-dir"), dir.path(), QStringLiteral("--db"),
                                          context.state.databasePath, QStringLiteral("--png"), pictures,
                                          QStringLiteral("--dpi"), QString::number(dpi)});
        EXPECT_TRUE(batch.waitForFinished(60000));
        EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
        std::vector<QImage> pages;
        for (const QString& name : QDir(pictures).entryList({QStringLiteral("Seite-*.png")}, QDir::Files, QDir::Name))
            pages.push_back(QImage(QDir(pictures).filePath(name)).convertToFormat(QImage::Format_RGB32));
        return pages;
    }

    QString pdfPath(int slot) const { return dir.filePath(QStringLiteral("drucker%1.pdf").arg(slot)); }
    PrintDestination destination(int slot)
    {
        CupsPrinterCatalog catalog;
        struct NoDialogs : PrintDialogs {
            std::optional<Result> run(const PrinterChoice&, int, int) override { return std::nullopt; }
            QString askPdfFile() override { return {}; }
        } dialogs;
        return PrinterSlots(context.settings, catalog, dialogs).previewDestination(slot);
    }

    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock;
    AppContext context;
    CommandTable commands;
};

// F6, the address window's "&Drucken", "a&lle Adressen", "&Vorschau": the three letters of the three addresses,
// the pages the printout prints; closing the preview leaves the dialog open, its "&Drucken" prints as the
// dialog's does.
TEST_F(PreviewEntriesTest, PrintRangeDialogPreviewsTheLettersItPrints)
{
    clock.set(QDateTime::currentDateTime()); // the letters bear the date of the batch command below as well
    MainWindow main(context, commands);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    int shownCount = -1;
    std::vector<QImage> shownAt100;
    int dpiAt100 = 0;
    bool dialogStayed = false;
    bool printedBeforePreviewPrint = true;
    test::whenModal<AddressWindow>([&](AddressWindow* window) {
        test::whenModal<PrintRangeDialog>([&](PrintRangeDialog* range) {
            QPushButton* preview = range->previewButton();
            ASSERT_TRUE(preview && preview->isVisible());
            EXPECT_EQ(preview->text(), QStringLiteral("&Vorschau"));
            expectDistinctAccessKeys(buttonCaptions(range));
            QRadioButton* all = range->rangeButton(4);
            QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(all->fontMetrics().averageCharWidth() * 4, 5));
            ASSERT_TRUE(all->isChecked());

            test::whenModal<PrintPreviewWindow>([&](PrintPreviewWindow* w) {
                EXPECT_TRUE(QTest::qWaitFor([w] { return w->navigator().countComplete(); }));
                shownCount = w->navigator().countedPages();
                EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 1 von 3"));
                AddressDatabase db(context, FileAccess::ReadOnly);
                FormJobRequest request;
                request.formPath = formOf(context.settings, FormSetting::LetterA4);
                request.selection = PrintSelection::ofRange(PrintRange::All, 0, AddressRecord());
                const std::unique_ptr<PreviewPages> reference =
                    formPreview(db, request, destination(PrinterSlot::Envelope));
                expectPagesEqual(w, *reference);
                QTest::mouseClick(namedButton(w, "actualSizeButton"), Qt::LeftButton);
                expectPagesEqual(w, *reference, &shownAt100);
                dpiAt100 = w->shownDpi();
                QTest::keyClick(w->scrollArea(), Qt::Key_Escape);
            });
            QTest::mouseClick(preview, Qt::LeftButton); // returns when the preview is closed
            dialogStayed = range->isVisible() && QApplication::activeModalWidget() == range;
            printedBeforePreviewPrint = QFile::exists(pdfPath(PrinterSlot::Envelope));

            test::whenModal<PrintPreviewWindow>(
                [&](PrintPreviewWindow* w) { QTest::mouseClick(namedButton(w, "printButton"), Qt::LeftButton); });
            EXPECT_TRUE(QTest::qWaitForWindowActive(range));    // the keys are the dialog's again
            QTest::keyClick(range, Qt::Key_V, Qt::AltModifier); // the access key of "&Vorschau"
        });
        QTest::mouseClick(window->button(ControlId::MainAction), Qt::LeftButton); // returns after the printout
        QTest::mouseClick(window->button(ControlId::Cancel), Qt::LeftButton);
    });
    alerts.pushAnswer(AnswerNo); // the blank form the window opens on is not stored
    QTest::keyClick(&main, Qt::Key_F6);

    EXPECT_TRUE(dialogStayed);
    EXPECT_FALSE(printedBeforePreviewPrint);
    ASSERT_TRUE(QFile::exists(pdfPath(PrinterSlot::Envelope)));
    EXPECT_EQ(pdfPages(pdfPath(PrinterSlot::Envelope)), 3);
    EXPECT_EQ(shownCount, 3);
    EXPECT_FALSE(main.isRunningCommand());

    // The batch command writes the same pages as pictures at the same resolution.
    EXPECT_EQ(batchPictures({QStringLiteral("print"), QStringLiteral("--form"), QStringLiteral("Brief_A4.FOR"),
                             QStringLiteral("--range"), QStringLiteral("alle")},
                            dpiAt100),
              shownAt100);
}

// A choice that prints nothing (0 copies typed) shows no page and offers no printing.
TEST_F(PreviewEntriesTest, PrintRangeDialogPreviewOfNothingShowsNoPage)
{
    QStringList texts;
    QList<bool> printable;
    test::whenModal<AddressWindow>([&](AddressWindow* window) {
        test::whenModal<PrintRangeDialog>([&](PrintRangeDialog* range) {
            QLineEdit* copies = range->copiesField();
            copies->selectAll();
            QTest::keyClicks(copies, QStringLiteral("0"));
            test::whenModal<PrintPreviewWindow>([&](PrintPreviewWindow* w) {
                EXPECT_TRUE(QTest::qWaitFor([w] { return w->navigator().countComplete(); }));
                texts << w->pageLabel()->text();
                printable << namedButton(w, "printButton")->isEnabled();
                QTest::mouseClick(namedButton(w, "closeButton"), Qt::LeftButton);
            });
            QTest::mouseClick(range->previewButton(), Qt::LeftButton);
            QTest::mouseClick(namedButton(range, "cancelButton"), Qt::LeftButton);
        });
        QTest::mouseClick(window->button(ControlId::MainAction), Qt::LeftButton);
        QTest::mouseClick(window->button(ControlId::Cancel), Qt::LeftButton);
    });
    alerts.pushAnswer(AnswerNo); // the blank form the window opens on is not stored
    MainWindow main(context, commands);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::keyClick(&main, Qt::Key_F6);

    EXPECT_EQ(texts, QStringList{QStringLiteral("Keine Seite")});
    EXPECT_EQ(printable, QList<bool>{false});
    EXPECT_FALSE(QFile::exists(pdfPath(PrinterSlot::Envelope)));
}

// The label printout of the address window: "&Vorschau" of its print range dialog shows the sheets of the range
// with the cells of the layout; closing it prints nothing.
TEST_F(PreviewEntriesTest, PrintRangeDialogOfTheLabelRunPreviewsItsSheets)
{
    context.settings.labelSettings = {"2", "2", "0", "0", "0", "0", "0", "0", "N", "1", "N"};
    saveSettings(context);
    int shownCount = -1;
    std::vector<QImage> shown;
    int shownDpi = 0;
    test::whenModal<LabelSheetDialog>([&](LabelSheetDialog* dialog) {
        test::whenModal<AddressWindow>([&](AddressWindow* window) {
            test::whenModal<PrintRangeDialog>([&](PrintRangeDialog* range) {
                QRadioButton* all = range->rangeButton(4);
                QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(all->fontMetrics().averageCharWidth() * 4, 5));
                test::whenModal<PrintPreviewWindow>([&](PrintPreviewWindow* w) {
                    EXPECT_TRUE(QTest::qWaitFor([w] { return w->navigator().countComplete(); }));
                    shownCount = w->navigator().countedPages();
                    AddressDatabase db(context, FileAccess::ReadOnly);
                    LabelJobRequest request;
                    request.formPath = formOf(context.settings, FormSetting::AddressLabels);
                    request.layout = LabelLayout::fromSettings(context.settings.labelSettings);
                    request.selection = PrintSelection::ofRange(PrintRange::All, 0, AddressRecord());
                    const std::unique_ptr<PreviewPages> reference =
                        labelPreview(db, request, destination(PrinterSlot::Label));
                    expectPagesEqual(w, *reference, &shown);
                    shownDpi = w->shownDpi();
                    QTest::mouseClick(namedButton(w, "closeButton"), Qt::LeftButton);
                });
                QTest::mouseClick(range->previewButton(), Qt::LeftButton);
                QTest::mouseClick(namedButton(range, "cancelButton"), Qt::LeftButton);
            });
            QTest::mouseClick(window->button(ControlId::MainAction), Qt::LeftButton);
            QTest::mouseClick(window->button(ControlId::Cancel), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->button(LabelSheetControl::Accept), Qt::LeftButton);
    });
    alerts.pushAnswer(AnswerNo); // the blank form the window opens on is not stored
    MainWindow main(context, commands);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::keyClick(&main, Qt::Key_F9);

    // 2 x 2 labels, the first used: Meier, Schulze, Kühn fill the first sheet.
    EXPECT_EQ(shownCount, 1);
    EXPECT_FALSE(QFile::exists(pdfPath(PrinterSlot::Label)));
    // The batch command draws the same sheet, cell outlines included.
    EXPECT_EQ(batchPictures({QStringLiteral("labels"), QStringLiteral("--range"), QStringLiteral("alle"),
                             QStringLiteral("--at"), QStringLiteral("0")},
                            shownDpi),
              shown);
}

// "&Vorschau" of "Aufkleberdruck": a sheet of the layout as typed, filled with the first addresses; closing it
// goes back to the field. Its "&Drucken" prints that sheet on the label printer and the dialog stays open, with
// the layout as typed and not yet saved.
TEST_F(PreviewEntriesTest, LabelDialogPreviewsASheetOfTheTypedLayoutAndPrintsIt)
{
    bool accepted = false;
    int shownCount = -1;
    std::vector<QImage> shown;
    int shownDpi = 0;
    bool stayed = false;
    bool stayedAfterPrint = false;
    QByteArray savedAcrossAfterPrint;
    test::whenModal<LabelSheetDialog>([&](LabelSheetDialog* dialog) {
        QAbstractButton* preview = dialog->button(LabelSheetControl::Preview);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->text(), QStringLiteral("&Vorschau"));
        expectDistinctAccessKeys(buttonCaptions(dialog));
        // Types 2 across (the first field is current) and leaves the field with the button.
        GridFormView* form = dialog->form();
        QTest::keyClick(form, Qt::Key_End);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(form, Qt::Key_Backspace);
        QTest::keyClicks(form, QStringLiteral("2"));

        test::whenModal<PrintPreviewWindow>([&](PrintPreviewWindow* w) {
            EXPECT_TRUE(QTest::qWaitFor([w] { return w->navigator().countComplete(); }));
            shownCount = w->navigator().countedPages();
            LabelLayout layout = LabelLayout::fromSettings(context.settings.labelSettings);
            EXPECT_EQ(layout.across, 2);
            const std::unique_ptr<PreviewPages> reference =
                labelSheetSample(context, layout, destination(PrinterSlot::Label));
            expectPagesEqual(w, *reference, &shown);
            shownDpi = w->shownDpi();
            QTest::mouseClick(namedButton(w, "closeButton"), Qt::LeftButton);
        });
        QTest::mouseClick(preview, Qt::LeftButton);
        stayed = dialog->isVisible();
        EXPECT_EQ(context.settings.labelSettings[LabelLayout::Across], QByteArray("2"));
        EXPECT_FALSE(QFile::exists(pdfPath(PrinterSlot::Label))); // closing the preview prints nothing

        test::whenModal<PrintPreviewWindow>(
            [&](PrintPreviewWindow* w) { QTest::mouseClick(namedButton(w, "printButton"), Qt::LeftButton); });
        QTest::mouseClick(preview, Qt::LeftButton);
        stayedAfterPrint = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        AppContext reread;
        reread.state.programDir = dir.path();
        loadSettings(reread);
        savedAcrossAfterPrint = reread.settings.labelSettings[LabelLayout::Across];
        QTest::mouseClick(dialog->button(LabelSheetControl::Accept), Qt::LeftButton);
    });
    accepted = runLabelSheetDialog(context, nullptr);

    EXPECT_TRUE(stayed);
    EXPECT_EQ(shownCount, 1);
    EXPECT_TRUE(stayedAfterPrint);
    EXPECT_EQ(savedAcrossAfterPrint, QByteArray("1")); // printing the sheet saves nothing
    // The sheet shown went to the label printer: the first two addresses side by side.
    ASSERT_TRUE(QFile::exists(pdfPath(PrinterSlot::Label)));
    EXPECT_EQ(pdfPages(pdfPath(PrinterSlot::Label)), 1);
    const QString printed = runTool(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), pdfPath(PrinterSlot::Label), QStringLiteral("-")});
    EXPECT_TRUE(printed.contains(QStringLiteral("Meier")) && printed.contains(QStringLiteral("Schulze")))
        << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Kühn"))) << printed.toStdString();

    EXPECT_TRUE(accepted);
    AppContext reread; // "Aus&wahl" saved the layout
    reread.state.programDir = dir.path();
    loadSettings(reread);
    EXPECT_EQ(reread.settings.labelSettings[LabelLayout::Across], QByteArray("2"));
    // The first sheet of the batch label run over all addresses is the sheet shown.
    const std::vector<QImage> sheets = batchPictures({QStringLiteral("labels"), QStringLiteral("--all")}, shownDpi);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_GE(sheets.size(), 1u);
    EXPECT_EQ(sheets.front(), shown.front());
}

// A layout whose every label is used cannot be shown: the same message as printing it, and no window.
TEST_F(PreviewEntriesTest, LabelDialogRefusesToPreviewASheetWithoutAFreeLabel)
{
    context.settings.labelSettings = {"3", "8", "0", "0", "0", "0", "0", "0", "N", "24", "N"};
    QString opened;
    test::whenModal<LabelSheetDialog>([&](LabelSheetDialog* dialog) {
        QTest::mouseClick(dialog->button(LabelSheetControl::Preview), Qt::LeftButton);
        if (QWidget* other = QApplication::activeModalWidget(); other != dialog)
            opened = QString::fromLatin1(other->metaObject()->className());
        QTest::mouseClick(dialog->button(LabelSheetControl::Cancel), Qt::LeftButton);
    });
    runLabelSheetDialog(context, nullptr);
    EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().text, messageText(Message::LabelSheetAllUsed));
}

// The button sits in a free place of the character grid: under the picture of the sheet, beside the layout file
// buttons, clear of every field and button, its caption inside.
TEST_F(PreviewEntriesTest, LabelDialogPreviewButtonFitsTheGrid)
{
    test::whenModal<LabelSheetDialog>([&](LabelSheetDialog* dialog) {
        QAbstractButton* preview = dialog->button(LabelSheetControl::Preview);
        const QRect place = preview->geometry();
        EXPECT_TRUE(dialog->form()->rect().contains(place));
        for (const GridButton& other : labelSheetButtons()) {
            if (other.id == LabelSheetControl::Preview)
                continue;
            EXPECT_FALSE(place.intersects(dialog->button(other.id)->geometry())) << other.caption;
        }
        const LabelPreview sheet = labelPreview(LabelLayout::fromSettings(context.settings.labelSettings),
                                                PageSize{210_mm, 297_mm}, dialog->form()->grid());
        EXPECT_FALSE(place.intersects(sheet.frame));
        for (int field = 0; field < LabelLayout::Count; ++field)
            EXPECT_FALSE(place.intersects(dialog->form()->fieldRect(field))) << field;
        EXPECT_LT(preview->fontMetrics().horizontalAdvance(QStringLiteral("Vorschau")), place.width());
        QTest::mouseClick(dialog->button(LabelSheetControl::Cancel), Qt::LeftButton);
    });
    runLabelSheetDialog(context, nullptr);
}

// "&Vorschau..." follows "&Drucken..." in the editor's "&Datei" menu and shows the edited text as "&Drucken..."
// prints it, field commands left out; closing it goes back to the text, and its "&Drucken" prints those pages
// through the print dialog of "&Drucken...".
TEST_F(PreviewEntriesTest, EditorFileMenuPreviewsTheText)
{
    EditorMemory memory;
    memory.editorFile = dir.filePath(QStringLiteral("Brief_A4.FOR"));
    context.state.currentRecord = 0;
    int shownCount = -1;
    bool backInEditor = false;
    bool printDialogSeen = false;
    QStringList fileMenu;
    test::whenModal<EditorWindow>([&](EditorWindow* editor) {
        auto* menu = qobject_cast<QMenu*>(editor->menuAction(EditorMenuIndex::Print)->parent());
        ASSERT_TRUE(menu);
        for (QAction* entry : menu->actions()) {
            if (!entry->isSeparator())
                fileMenu << entry->text();
        }
        test::whenModal<PrintPreviewWindow>([&](PrintPreviewWindow* w) {
            EXPECT_TRUE(QTest::qWaitFor([w] { return w->navigator().countComplete(); }));
            shownCount = w->navigator().countedPages();
            const std::unique_ptr<PreviewPages> reference =
                editorPreview(context, editor->textArea()->text(), dir.path(), destination(PrinterSlot::Standard));
            expectPagesEqual(w, *reference);
            QTest::keyClick(w->scrollArea(), Qt::Key_Escape);
        });
        editor->previewEntry()->trigger();
        backInEditor = editor->isVisible() && QApplication::activeModalWidget() == editor;

        // "&Drucken" of the preview goes on with the print dialog of "&Drucken...", on the standard printer.
        test::whenModal<PrintPreviewWindow>([&](PrintPreviewWindow* w) {
            test::whenModal<QPrintDialog>([&](QPrintDialog* dialog) {
                printDialogSeen = true;
                dialog->accept();
            });
            QTest::mouseClick(namedButton(w, "printButton"), Qt::LeftButton);
        });
        editor->previewEntry()->trigger();
        editor->menuAction(EditorMenuIndex::End)->trigger();
    });
    runFormEditor(context, memory, nullptr);

    const qsizetype print = fileMenu.indexOf(QStringLiteral("&Drucken..."));
    ASSERT_GE(print, 0) << fileMenu.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fileMenu.value(print + 1), QStringLiteral("&Vorschau..."));
    // No other entry of the menu answers to V ("&Drucken..." and "En&de" share D since ever).
    EXPECT_EQ(std::count_if(fileMenu.begin(), fileMenu.end(),
                            [](const QString& entry) { return accessKey(entry) == QLatin1Char('v'); }),
              1);
    EXPECT_EQ(shownCount, 1);
    EXPECT_TRUE(backInEditor);
    EXPECT_TRUE(printDialogSeen);
    EXPECT_EQ(pdfPages(pdfPath(PrinterSlot::Standard)), shownCount);
    const QString printed = runTool(QStringLiteral("pdftotext"), {pdfPath(PrinterSlot::Standard), QStringLiteral("-")});
    EXPECT_TRUE(printed.contains(QStringLiteral("Sehr geehrte Damen und Herren,"))) << printed.toStdString();
    for (const QString& filledIn :
         {QStringLiteral("Meier"), QStringLiteral("Handelsgesellschaft"), QStringLiteral("{")})
        EXPECT_FALSE(printed.contains(filledIn)) << filledIn.toStdString();
}

} // namespace
