#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kardeno {

// A file the program reads: the database, the configuration, the form being printed... An output written over it
// would destroy what the program works from, so outputs are checked against these before anything is written.
struct ProgramInput {
    QString path;
    QString what; // what the file is to the program, in German: "Adressendatei", "Formular", ...
};

// The input that an output at outputPath would overwrite: the same file by device and inode, so also under another
// name, through a symbolic link or as a hard link. Nothing when outputPath names none of them or nothing yet.
std::optional<ProgramInput> inputOverwrittenBy(const QString& outputPath, const QList<ProgramInput>& inputs);

// What the refusal names after its message: "Adressendatei: <path>".
QString inputDetail(const ProgramInput& input, const QString& outputPath);

} // namespace kardeno
