/*
 * Fills an export definition with the addresses of a list file and writes the result pass by pass.
 * run() loads both files, then calls expandPass() until the list is used up, the user stops or the
 * definition has no list command. expandPass() copies literals and field values into m_out and
 * leaves list commands to expandList(), which loads one address per entry and has expandLine()
 * fill the line template. The place in the list, m_nextEntry, is shared by the list commands and
 * carries over from pass to pass, as does the address last loaded into m_values.
 */
#include "exchange/ExportExpansion.h"

#include "db/AddressDatabase.h"
#include "db/RecordScan.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "print/form/FormExpander.h"
#include "print/form/FormText.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace kardeno {
namespace {

// An index of the list file as the expansion takes it: a line that starts with no number names record 0, and a
// number beyond the records names none (past the end like -1: both give the values of an empty address).
std::int32_t listIndex(const QByteArray& line)
{
    double number = 0;
    int end = 0;
    if (!parseFormNumber(line, 0, number, end))
        return 0;
    // Written as a negation so that a value that is not a number ends up here as well. Together
    // with the upper bound it keeps the conversion below in range, where it cuts off decimals: 2.9
    // gives 2 and -1.5 gives -1.
    if (!(number > -2.0))
        return -1;
    if (number >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(number);
}

} // namespace

ExportExpansion::ExportExpansion(AddressDatabase& db, Services services)
    : m_db(db), m_services(std::move(services)), m_addresses(db.mainFile()), m_specials(db.specialFile())
{
    m_values.sender = &db.context().settings.sender;
    // The callback is bound to this object, because the special records come from its m_specials.
    m_values.fetchSpecial = [this](const AddressRecord& address, SpecialRecord& special) {
        loadSpecial(address, special);
    };
}

ExportExpansion::~ExportExpansion() = default;

void ExportExpansion::readList(const QString& listPath)
{
    m_list.clear();
    m_nextEntry = 0;
    QFile file(listPath);
    // An empty path or a file that cannot be opened is no error: expandList() then puts nothing in
    // place of a list command and reports the list as finished.
    m_listReadable = !listPath.isEmpty() && file.open(QIODevice::ReadOnly);
    if (!m_listReadable)
        return;
    const QByteArray text = file.readAll();
    bool header = true;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        // The line without the blanks around it, as QByteArray::trimmed() takes them, looked at where it lies.
        const std::string_view line = trimmedText(std::string_view(text.constData() + start, std::size_t(end - start)));
        start = end;
        if (line.empty())
            continue;
        // The first line that is not blank is the header and is dropped, whatever it holds. The
        // raw view spares a copy and is valid because text outlives the call.
        if (!header)
            m_list.push_back(listIndex(QByteArray::fromRawData(line.data(), qsizetype(line.size()))));
        header = false;
    }
}

void ExportExpansion::appendText(const QByteArray& text, qsizetype from, qsizetype to)
{
    m_out.append(text.constData() + from, std::size_t(to - from));
}

// Lengths are compared first, so the byte comparison never reads past either text.
bool ExportExpansion::isCommandText(std::size_t start, const QByteArray& text, const CompiledText::Step& step) const
{
    const std::size_t length = std::size_t(step.close - step.open + 1);
    return m_out.size() - start == length &&
           std::memcmp(m_out.data() + start, text.constData() + step.open, length) == 0;
}

bool ExportExpansion::poll()
{
    // Once set, m_abort stays set until the next run(), even if a later question is answered with
    // false.
    if (m_services.abortRequested && m_services.abortRequested(m_entries))
        m_abort = true;
    return m_abort;
}

void ExportExpansion::loadAddress(std::int32_t index)
{
    // The block read serves the usual case. A record that is deleted or not available there goes
    // through the database instead, which changes m_db.address as a side effect.
    const char* record = m_addresses.record(index);
    if (record && !isDeletedRecord(record)) {
        m_values.setAddress(record);
        return;
    }
    m_db.readAddress(index);
    m_values.setAddress(m_db.address);
}

void ExportExpansion::loadSpecial(const AddressRecord& address, SpecialRecord& special)
{
    // The record as FieldValues prepares it is the one of an address without special data.
    const char* record = m_specials.record(address.specialLink());
    // Without a record, special is left untouched, so the values prepared by the caller stand.
    if (record)
        std::memcpy(special.bytes.data(), record, SpecialRecord::Size);
}

bool ExportExpansion::run(const QString& definitionPath, const QString& listPath, bool oem, QIODevice& out)
{
    m_abort = false;
    m_entries = 0;
    m_listFinished = true;
    m_values.pageNumber = 1; // a file has no pages: the renderer alone counts them

    // A missing definition gives a beep and true with nothing written, since false is reserved for
    // a stop by the user. A text that is too large only brings a message, and the export goes on
    // with what was read.
    const FormFile form = readFormFile(definitionPath);
    if (!form.found) {
        if (m_services.beep)
            m_services.beep();
        return true;
    }
    AlertPresenter* alerts = m_db.context().alerts;
    if (form.tooLarge && alerts)
        showMessage(*alerts, ButtonSet::Cancel, Message::TextTooLarge);
    const Clock* clock = m_db.context().clock;
    m_values.dateText = clock ? toAnsi(clock->dateText()) : QByteArray();
    readList(listPath);
    // Fields ahead of the first list entry are filled from record -1. Fields after a list command
    // see the last entry loaded, because m_values is not reset in between.
    loadAddress(-1);

    CompiledText definition(form.text, CompiledText::Syntax::Definition);
    int from = 0;
    for (;;) {
        m_out.clear();
        const Pass pass = expandPass(definition, from);
        // Each pass gets a line end below. When more passes follow, one at the end of the
        // definition is taken off first, or an empty line would separate the passes; the last pass
        // keeps both.
        if (!m_listFinished && m_out.ends_with("\r\n"))
            m_out.resize(m_out.size() - 2);
        // Converted only now, because the comparison with command texts and the length limit in
        // the expansion work on the unconverted text.
        if (oem) {
            const QByteArray converted = ansiToOemText(QByteArray::fromRawData(m_out.data(), qsizetype(m_out.size())));
            m_out.assign(converted.constData(), std::size_t(converted.size()));
        }
        m_out += "\r\n";
        out.write(m_out.data(), qint64(m_out.size()));
        // The next pass starts at the first list command left unfinished, so the text before it is
        // written once, while the text after it is repeated in each pass.
        if (pass.unfinishedList >= 0)
            from = pass.unfinishedList;
        if (!pass.listMet || m_listFinished || m_abort)
            break;
    }
    return !m_abort;
}

ExportExpansion::Pass ExportExpansion::expandPass(CompiledText& definition, int from)
{
    Pass pass;
    const QByteArray& text = definition.text();
    int at = definition.stepAt(from);
    for (;;) {
        const CompiledText::Step step = definition.step(at);
        if (step.kind == CompiledText::Kind::End) {
            appendText(text, step.from, text.size());
            return pass;
        }
        appendText(text, step.from, step.open);
        // The answer is not used here: a stop ends the list entries and further passes, but the
        // current pass is still expanded to its end and written.
        poll();
        if (step.kind == CompiledText::Kind::Unclosed) {
            if (AlertPresenter* alerts = m_db.context().alerts)
                showMessage(*alerts, ButtonSet::Cancel, Message::SerialLetterError);
            appendText(text, step.open, text.size());
            return pass;
        }
        // In "{a {b}" the command runs from the first "{" to the "}". If that is unknown, only its
        // "{" is copied, and "{b}" gets its own turn.
        if (step.kind == CompiledText::Kind::Field && !step.field.known()) {
            // Left as it stands: the scan goes on inside it.
            m_out += '{';
            at = definition.insideCommand(at);
            continue;
        }
        const std::size_t start = m_out.size();
        if (step.kind == CompiledText::Kind::List) {
            expandList(definition, step.list);
            pass.listMet = true;
            if (!m_listFinished && pass.unfinishedList < 0)
                pass.unfinishedList = step.open;
        } else {
            appendFieldValue(step.field, m_values, m_out);
        }
        // A replacement that is the command itself is scanned on from one character after its opening.
        const bool same = isCommandText(start, text, step);
        if (same) {
            // Only the opening character is kept; the rest of the command follows as ordinary
            // text, in which a nested opening is still found.
            m_out.resize(start + 1);
            at = definition.insideCommand(at);
        } else {
            at = definition.afterCommand(at);
        }
    }
}

void ExportExpansion::expandList(CompiledText& definition, int list)
{
    const CompiledText::ListCommand& command = definition.list(list);
    if (!m_listReadable) {
        m_listFinished = true;
        return;
    }
    if (std::size_t(list) >= m_lines.size())
        m_lines.resize(std::size_t(list) + 1);
    std::unique_ptr<CompiledText>& line = m_lines[std::size_t(list)];
    if (!line)
        line = std::make_unique<CompiledText>(command.lineTemplate, CompiledText::Syntax::ListLine);

    const std::size_t start = m_out.size();
    qint64 lines = 0;
    // The size is tested before an entry, not during it, so the last line may run past the limit.
    // An entry that has been started is always completed.
    while ((command.maxLines == 0 || lines < command.maxLines) &&
           m_out.size() - start < std::size_t(FormExpander::ListTextLimit)) {
        if (m_nextEntry >= m_list.size() || poll())
            break;
        loadAddress(m_list[m_nextEntry++]);
        ++m_entries;
        // The line end goes between entries, not after the last one; what follows the list command
        // in the definition closes the line.
        if (lines > 0)
            m_out += "\r\n";
        expandLine(*line, m_entries);
        ++lines;
    }
    // Fills a short pass up to the fixed number of lines: with maxLines 3 and one entry, two line
    // ends follow it. With maxLines 0 nothing is added.
    for (qint64 i = lines; i < command.maxLines; ++i)
        m_out += "\r\n";
    m_listFinished = m_nextEntry >= m_list.size();
}

void ExportExpansion::expandLine(CompiledText& line, qint64 entry)
{
    const QByteArray& text = line.text();
    int at = line.stepAt(0);
    for (;;) {
        // The reference is good only until a new step is made. afterCommand() and insideCommand()
        // may move the steps, so each is the last use in its turn of the loop.
        const CompiledText::Step& step = line.step(at);
        if (step.kind == CompiledText::Kind::End || step.kind == CompiledText::Kind::Unclosed) {
            appendText(text, step.from, text.size());
            return;
        }
        appendText(text, step.from, step.open);
        const std::size_t start = m_out.size();
        if (step.kind == CompiledText::Kind::Position) {
            char digits[24];
            const qsizetype n = std::to_chars(digits, digits + sizeof digits, entry).ptr - digits;
            // The number is left-aligned and cut to the width: at width 3, 7 gives "7" and two
            // blanks, 1234 gives "123". Width 0 writes nothing.
            if (step.width > 0) {
                m_out.append(digits, std::size_t(std::min<qsizetype>(n, step.width)));
                if (n < step.width)
                    m_out.append(std::size_t(step.width - n), ' ');
            }
            at = line.afterCommand(at);
            continue;
        }
        if (!step.field.known()) {
            m_out += '[';
            at = line.insideCommand(at);
            continue;
        }
        appendFieldValue(step.field, m_values, m_out);
        const bool same = isCommandText(start, text, step);
        if (same) {
            m_out.resize(start + 1);
            at = line.insideCommand(at);
        } else {
            at = line.afterCommand(at);
        }
    }
}

} // namespace kardeno
