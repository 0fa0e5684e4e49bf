#pragma once

#include "db/RecordBlocks.h"
#include "exchange/CompiledText.h"
#include "print/form/FormFields.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kardeno {

class AddressDatabase;

// The export's way through the form expansion: the definition is compiled once (CompiledText) and each pass is
// built in one buffer that is written whole, with the addresses read a block at a time. It writes exactly what
// the form expansion writes in its file modes (FormExpander with a FileFormSink) for record index -1: the same
// passes and lines, the same messages, the same questions to the progress display.
class ExportExpansion {
public:
    struct Services {
        // Asked before each command and each list entry, with the entries written so far; true stops the export.
        std::function<bool(qint64 entries)> abortRequested;
        std::function<void()> beep; // a missing definition
    };

    ExportExpansion(AddressDatabase& db, Services services);
    ~ExportExpansion();

    // Expands the definition at definitionPath over the indexes of the list file at listPath into out. False when
    // the user stopped it.
    bool run(const QString& definitionPath, const QString& listPath, bool oem, QIODevice& out);

private:
    struct Pass {
        bool listMet = false;
        int unfinishedList = -1; // where the first list left unfinished starts in the definition
    };
    void readList(const QString& listPath);
    bool poll();
    void appendText(const QByteArray& text, qsizetype from, qsizetype to);
    // The text appended from start on is the command of step itself.
    bool isCommandText(std::size_t start, const QByteArray& text, const CompiledText::Step& step) const;
    Pass expandPass(CompiledText& definition, int from);
    void expandList(CompiledText& definition, int list);
    void expandLine(CompiledText& line, qint64 entry);
    void loadAddress(std::int32_t index);
    void loadSpecial(const AddressRecord& address, SpecialRecord& special);

    AddressDatabase& m_db;
    Services m_services;
    RecordBlocks m_addresses;
    RecordBlocks m_specials;
    FieldValues m_values;
    std::vector<std::unique_ptr<CompiledText>> m_lines; // the line templates, by list command
    bool m_listReadable = false;
    std::vector<std::int32_t> m_list; // the indexes of the list file after its header
    std::size_t m_nextEntry = 0;
    qint64 m_entries = 0;
    bool m_listFinished = true;
    bool m_abort = false;
    std::string m_out; // the pass being built
};

} // namespace kardeno
