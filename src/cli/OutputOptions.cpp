/*
 * Checks the output options shared by the printing commands and turns them into a destination and
 * a copy count. Both functions return nothing and set problem on wrong usage.
 */
#include "cli/OutputOptions.h"

namespace kardeno {

std::optional<BatchOutput> readOutput(const ParsedOptions& options, QString& problem)
{
    BatchOutput output;
    output.pdf = options.value(PdfOption);
    output.printer = options.value(PrinterOption);
    const std::optional<QString> png = options.value(PngOption);
    // A PDF and a printer exclude each other, while pictures may go along with either or stand
    // alone. So --png by itself passes, and no destination at all is refused.
    if ((output.pdf && output.printer) || (!output.printsPages() && !png)) {
        problem = QStringLiteral("Bitte genau ein Ziel angeben: --pdf DATEI oder --printer NAME (dazu oder allein: "
                                 "--png ORDNER).");
        return std::nullopt;
    }
    output.pictures = pngOutput(png, options.value(DpiOption), problem);
    // Only the text tells that the picture options were wrong, so problem must be empty when this
    // function is called.
    if (!problem.isEmpty())
        return std::nullopt;
    return output;
}

std::optional<int> readCopies(const ParsedOptions& options, QString& problem)
{
    const std::optional<QString> text = options.value(CopiesOption);
    if (!text)
        return 1;
    bool ok = false;
    const int copies = text->toInt(&ok);
    // Text such as "3x" fails the conversion; "0" and "100" convert but lie outside the range.
    if (!ok || copies < 1 || copies > 99) {
        problem = QStringLiteral("Die Anzahl der Kopien muss zwischen 1 und 99 liegen.");
        return std::nullopt;
    }
    return copies;
}

} // namespace kardeno
