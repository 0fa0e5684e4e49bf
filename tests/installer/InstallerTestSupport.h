/*
 * Gives the installer tests repeatable data, helpers for whole files and a way to run other
 * programs. The data come from fixed or given seeds, so a failing run can be repeated with the
 * same bytes. The process helpers block until the program has ended and fold a failed start, a
 * timeout and a crash into -1. The functions share no changing state and can be called in any
 * order.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace kardeno::installertest {

// A small generator with a fixed start picks the words. The first state is 3429651764; its upper
// half, 52332, leaves 7 when divided by 13, so the text begins with "Brief".
inline QByteArray germanText(qsizetype size)
{
    static const QByteArray words[] = {"Kundennummer", "Straße",  "Postleitzahl", "Ort",           "Telefon",
                                       "Müller",       "Schmidt", "Brief",        "{KUNDEN.NAME}", "Anrede",
                                       "\r\n",         "Gruß",    "der"};
    QByteArray text;
    quint32 state = 7;
    while (text.size() < size) {
        state = state * 1103515245u + 12345u;
        text += words[(state >> 16) % std::size(words)];
        text += ' ';
    }
    // Gives exactly the wanted size, even if that cuts a word or an umlaut in two.
    text.truncate(size);
    return text;
}

inline QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(generator.bounded(256));
    return bytes;
}

inline QByteArray allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// Makes the missing parent directories first, so tests can name nested paths directly.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // The marker tells a missing file from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs a program to its end; its exit code, or -1 when it did not run. output: stdout and stderr together.
inline int runTool(const QString& program, const QStringList& arguments, QString* output = nullptr,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    // Left untouched when the result is -1.
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}

// Runs a program with a file as its standard input; its standard output lands in output.
inline int runToolWithStdin(const QString& program, const QString& inputFile, QByteArray* output)
{
    QProcess process;
    process.setStandardInputFile(inputFile);
    process.start(program, {});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    *output = process.readAllStandardOutput();
    return process.exitCode();
}

} // namespace kardeno::installertest
