#include "cli/BatchContext.h"
#include "cli/SearchTerms.h"
#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "db/SearchScan.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "print/FormJob.h"
#include "print/PrinterSlots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <vector>

namespace kardeno {
namespace {

// "FELD=BEGRIFF" into the criteria record; an empty text when it is fine, else the German complaint.
QString addSearchTerm(const QString& term, AddressRecord& criteria)
{
    const int eq = static_cast<int>(term.indexOf(QLatin1Char('=')));
    const std::optional<SearchField> field = eq > 0 ? findSearchField(term.left(eq)) : std::nullopt;
    if (field)
        return setSearchTerm(criteria, *field, term.mid(eq + 1));
    return QStringLiteral("Unbekanntes Suchfeld in \"%1\" (erlaubt: Kundennummer, Kennung, Anrede, Firma, Name, "
                          "Vorname, Strasse, Plz, Ort, Zusatz5, Telefon, Telefax).")
        .arg(term);
}

QString resolveForm(const QString& form, const QString& programDir)
{
    if (QFileInfo(form).isFile())
        return QFileInfo(form).absoluteFilePath();
    const QString beside = QDir(programDir).filePath(form);
    return QFileInfo(beside).isFile() ? beside : QString();
}

} // namespace

// kardeno print: expands a form for addresses of the database and prints the pages to a PDF file or a printer.
int runPrintCommand(BatchContext& batch)
{
    BatchArguments& args = batch.arguments;
    const std::optional<QString> form = args.takeValue(QStringLiteral("--form"));
    const std::optional<QString> record = args.takeValue(QStringLiteral("--record"));
    const bool all = args.takeFlag(QStringLiteral("--all"));
    const std::optional<QString> listFile = args.takeValue(QStringLiteral("--list"));
    const QStringList searchTerms = args.takeValues(QStringLiteral("--search"));
    const std::optional<QString> copiesText = args.takeValue(QStringLiteral("--copies"));
    const std::optional<QString> pdf = args.takeValue(QStringLiteral("--pdf"));
    const std::optional<QString> printer = args.takeValue(QStringLiteral("--printer"));
    const QString problem = args.usageProblem();
    if (!problem.isEmpty())
        return batch.usageError(problem);

    if (!form || form->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Es fehlt das Formular (--form DATEI)."));
    const int selections = (record ? 1 : 0) + (all ? 1 : 0) + (listFile ? 1 : 0) + (searchTerms.isEmpty() ? 0 : 1);
    if (selections != 1)
        return batch.usageError(QStringLiteral("Bitte genau eine Auswahl angeben: --record N, --all, --list DATEI "
                                               "oder --search FELD=BEGRIFF."));
    if ((pdf ? 1 : 0) + (printer ? 1 : 0) != 1)
        return batch.usageError(QStringLiteral("Bitte genau ein Ziel angeben: --pdf DATEI oder --printer NAME."));
    int copies = 1;
    if (copiesText) {
        bool ok = false;
        copies = copiesText->toInt(&ok);
        if (!ok || copies < 1 || copies > 99)
            return batch.usageError(QStringLiteral("Die Anzahl der Kopien muss zwischen 1 und 99 liegen."));
    }
    std::int32_t recordIndex = -1;
    if (record) {
        bool ok = false;
        recordIndex = record->toInt(&ok);
        if (!ok || recordIndex < 0)
            return batch.usageError(QStringLiteral("--record erwartet eine Satznummer ab 0."));
    }
    AddressRecord criteria;
    for (const QString& term : searchTerms) {
        const QString complaint = addSearchTerm(term, criteria);
        if (!complaint.isEmpty())
            return batch.usageError(complaint);
    }

    AppState& state = batch.app.state;
    const QString formPath = resolveForm(*form, state.programDir);
    if (formPath.isEmpty()) {
        batch.message(QStringLiteral("Das Formular %1 gibt es nicht.").arg(*form));
        return ExitError;
    }
    if (listFile && !QFileInfo(*listFile).isFile()) {
        batch.message(QStringLiteral("Die Listendatei %1 gibt es nicht.").arg(*listFile));
        return ExitError;
    }
    if (!batch.checkDatabaseReadable())
        return ExitError;

    CupsPrinterCatalog catalog;
    const int slot = slotForForm(batch.app.settings, formPath);
    PrintDestination destination;
    destination.setup = slotChoice(batch.app.settings, slot);
    if (pdf) {
        destination.kind = PrintDestination::Kind::PdfFile;
        destination.pdfPath = QFileInfo(*pdf).absoluteFilePath();
        destination.resolution = destination.setup.resolution > 0 ? destination.setup.resolution : 600;
    } else {
        if (!catalog.hasPrinter(*printer)) {
            batch.message(QStringLiteral("Den Drucker %1 gibt es nicht.").arg(*printer));
            return ExitError;
        }
        destination.printerName = *printer;
        destination.resolution = resolutionFor(catalog, destination.setup, *printer);
    }

    // Which addresses, in record order.
    AddressDatabase database(batch.app);
    std::vector<std::int32_t> indices;
    const std::int32_t count = database.recordCount();
    if (record) {
        AddressRecord peeked;
        if (recordIndex >= count || !database.peekAddress(recordIndex, peeked) || peeked.isDeleted()) {
            batch.message(QStringLiteral("Unter der Satznummer %1 steht keine Adresse.").arg(recordIndex));
            return ExitError;
        }
        indices.push_back(recordIndex);
    } else if (all || !searchTerms.isEmpty()) {
        const QueryByExample query(criteria);
        forEachRecordBlock(database, count, [&](std::int32_t index, const char* bytes) {
            if (isFreeSlotRecord(bytes))
                return;
            if (all || query.matches(bytes))
                indices.push_back(index);
        });
        if (indices.empty()) {
            batch.message(all ? QStringLiteral("Die Datenbank enthält keine Adresse; es wurde nichts gedruckt.")
                              : QStringLiteral("Keine passende Adresse gefunden; es wurde nichts gedruckt."));
            return ExitError;
        }
    }

    const QString tempDir = privateTempDir(state);
    FormJobRequest request;
    request.formPath = formPath;
    request.copies = copies;
    request.selection = PrintSelection::ofRecords(std::move(indices));
    if (listFile) {
        // The form's list command reads the print list file of the temporary directory.
        const QString printList = QDir(tempDir).filePath(QStringLiteral("DruckLst.TMP"));
        QFile::remove(printList);
        if (!QFile::copy(*listFile, printList)) {
            batch.message(QStringLiteral("Die Listendatei kann nicht nach DruckLst.TMP kopiert werden."));
            return ExitError;
        }
        request.documentName = DocumentName::AddressList;
        request.selection = PrintSelection::ofListFile(printList);
    }
    FormJobTarget target;
    target.destination = destination;
    target.catalog = &catalog;
    const FormJobResult result = printFormJob(database, request, target);
    switch (result.outcome) {
    case PrintJob::Outcome::Printed:
        batch.out.write(QStringLiteral("%1 Seite(n) gedruckt.\n").arg(result.pages).toUtf8());
        return ExitOk;
    case PrintJob::Outcome::Empty:
        batch.message(QStringLiteral("Es wurde nichts gedruckt."));
        return ExitError;
    case PrintJob::Outcome::Aborted:
        batch.message(QStringLiteral("Der Druck wurde abgebrochen."));
        return ExitError;
    case PrintJob::Outcome::Failed:
        batch.message(result.errorText);
        return ExitError;
    }
    return ExitError;
}

} // namespace kardeno
