#pragma once

#include "cli/BatchContext.h"

#include <QString>

#include <optional>

namespace kardeno {

class PreviewPages;

// --png ORDNER [--dpi N] of print and labels: every page of the printout as a PNG picture, Seite-0001.png,
// Seite-0002.png, ... (four digits, more when the printout has more than 9999 pages, so that the names sort in page
// order), drawn as the preview window draws it.
struct PngOutput {
    // A page as the preview window shows it at 100 %.
    static constexpr int DefaultDpi = 96;
    static constexpr int MinDpi = 10;
    static constexpr int MaxDpi = 600;

    QString dir;
    int dpi = DefaultDpi;
};

// The picture output of the options, or nothing without --png. A --dpi without --png or outside MinDpi..MaxDpi,
// or an empty directory name, is wrong usage: problem says why.
std::optional<PngOutput> pngOutput(const std::optional<QString>& png, const std::optional<QString>& dpi,
                                   QString& problem);

// The input that a picture of an earlier call in the directory is (a page picture would replace it).
std::optional<ProgramInput> pictureOverwritesInput(const PngOutput& output, const QList<ProgramInput>& inputs);

// Counts the pages and writes each into the directory (made when missing). Pictures Seite-*.png that an earlier
// call left there are replaced as a whole set (OutputFileSet): afterwards the directory holds the pictures of this
// printout only, and a failure or an interrupt leaves the earlier pictures as they were. Returns the exit status;
// the outcome is written to the output or as a message.
int writePngPages(BatchContext& batch, PreviewPages& pages, const PngOutput& output);

} // namespace kardeno
