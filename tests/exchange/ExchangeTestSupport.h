/*
 * Gives the exchange tests scripted answers and a fixture over a database in a test directory. An
 * import opens its own AddressDatabase on the shared context, takes file, separator and field
 * targets from a ScriptedImportDialogs and reports its steps to the fixture's CountingProgress.
 * The read helpers open the database anew too, so a test sees what a run stored and not the record
 * buffers of that run.
 */
#pragma once

#include "../db/DbTestSupport.h"

#include "exchange/ExportRun.h"
#include "exchange/ImportRun.h"
#include "platform/CodePage.h"
#include "platform/Progress.h"

#include <functional>

namespace kardeno::test {

// Answers the import's questions: the file, the separator and the assignment a test gives.
struct ScriptedImportDialogs : ImportDialogs {
    QString file;
    char separator = ';';
    bool accept = true;
    std::function<void(FieldAssignment&)> assign;
    QList<QByteArray> seenNames;
    QList<QList<QByteArray>> seenSamples;
    int fileDialogs = 0;
    ImportFileChoice seenChoice;

    QString chooseImportFile(const ImportFileChoice& choice) override
    {
        ++fileDialogs;
        seenChoice = choice;
        return file;
    }
    char askSeparator() override { return separator; }
    bool assignFields(FieldAssignment& assignment) override
    {
        // Names and samples are recorded before assign runs, so they show the fields as the import
        // offered them. A second call appends to both lists.
        for (int i = 0; i < int(assignment.fields().size()); ++i) {
            seenNames << assignment.fields()[std::size_t(i)].name;
            seenSamples << assignment.samples(i);
        }
        if (assign)
            assign(assignment);
        return accept;
    }
};

// Counts the progress steps and presses "Abbruch" at a chosen step.
struct CountingProgress : ProgressSink {
    int opened = 0;
    int closed = 0;
    int steps = 0;
    int cancelAtStep = -1;
    double lastCurrent = 0;
    double lastFinal = 0;
    void open() override { ++opened; }
    void setTitle(const QString&) override {}
    void advance(double current, double final) override
    {
        ++steps;
        lastCurrent = current;
        lastFinal = final;
    }
    // Compares for equality: the answer is true only while steps stands exactly at cancelAtStep.
    // With -1 it stays false, since steps starts at 0 and is only counted up here.
    bool cancelRequested() override { return steps == cancelAtStep; }
    void close() override { ++closed; }
};

struct ExchangeFixture : DbFixture {
    // The text of a file in the test directory, in Windows-1252 from UTF-8.
    QString writeAnsi(const QString& name, const QString& text)
    {
        writeFile(path(name), toAnsi(text));
        return path(name);
    }

    // Sets field (by its name) to target (by the address-field list's name).
    static void map(FieldAssignment& assignment, const QByteArray& field, int target)
    {
        // Goes through the whole list, so fields sharing a name all get the target; an unknown
        // name changes nothing.
        for (std::size_t i = 0; i < assignment.fields().size(); ++i) {
            if (assignment.fields()[i].name == field)
                assignment.setTarget(int(i), target);
        }
    }

    AddressRecord stored(std::int32_t index)
    {
        AddressDatabase db(context);
        AddressRecord record;
        db.peekAddress(index, record);
        return record;
    }
    SpecialRecord storedSpecial(std::int32_t index)
    {
        AddressDatabase db(context);
        db.readSpecial(index);
        return db.special;
    }
    std::int32_t recordCount()
    {
        AddressDatabase db(context);
        return db.recordCount();
    }

    ImportResult import(ImportFormat format, ScriptedImportDialogs& dialogs, bool oem = false)
    {
        AddressDatabase db(context);
        return runImport(db, format, oem, dialogs, progress);
    }

    // Shared by the imports of one test, with nothing here resetting it, so its counts add up over
    // several runs.
    CountingProgress progress;
};

inline QByteArray ansi(const char* utf8)
{
    return toAnsi(QString::fromUtf8(utf8));
}

} // namespace kardeno::test
