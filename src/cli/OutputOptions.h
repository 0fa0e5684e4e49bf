#pragma once

#include "cli/CommandOptions.h"
#include "cli/PngPages.h"

#include <QString>

#include <optional>

namespace kardeno {

// The output of a batch printout: how many copies, and where the pages go.
inline constexpr OptionDeclaration CopiesOption{OptionKind::Value, "--copies", "N"};
inline constexpr OptionDeclaration PdfOption{OptionKind::Value, "--pdf", "AUSGABE.pdf"};
inline constexpr OptionDeclaration PrinterOption{OptionKind::Value, "--printer", "NAME"};
inline constexpr OptionDeclaration PngOption{OptionKind::Value, "--png", "ORDNER", nullptr,
                                             "jede Seite als PNG-Bild in ORDNER: Seite-0001.png, Seite-0002.png, ...\n"
                                             "(bei mehr als 9999 Seiten mit mehr Stellen); wie die Druckvorschau sie\n"
                                             "zeigt; allein oder zusätzlich zu --pdf oder --printer. Seitenbilder\n"
                                             "eines früheren Aufrufs (Seite-*.png) in ORDNER werden ersetzt."};
inline constexpr OptionDeclaration DpiOption{OptionKind::Value, "--dpi", "N", nullptr,
                                             "Auflösung der Bilder, 10 bis 600 Punkte pro Zoll (sonst 96: die\n"
                                             "Vorschau bei 100 %)"};
inline const OptionList OutputGroup{&CopiesOption, &PdfOption, &PrinterOption, &PngOption, &DpiOption};

// Where the pages of a printout go: to a PDF file (--pdf) or a printer (--printer), as pictures into a folder
// (--png, --dpi), or both.
struct BatchOutput {
    std::optional<QString> pdf;
    std::optional<QString> printer;
    std::optional<PngOutput> pictures;

    bool printsPages() const { return pdf || printer; }
};

// Where the output options of a call send the pages; nothing, with the problem set, on wrong usage: no destination
// or two, wrong picture options.
std::optional<BatchOutput> readOutput(const ParsedOptions& options, QString& problem);
// How often each address is printed: --copies, 1 to 99, 1 when not given. Nothing, with the problem set, for any
// other text.
std::optional<int> readCopies(const ParsedOptions& options, QString& problem);

} // namespace kardeno
