/*
 * Expands a form's commands in braces into text and hands each finished pass to a sink. A form
 * without a list takes one pass; a list that does not fit makes further passes, each going on in
 * the list file where the last one stopped. That progress lives in m_list, the current address in
 * m_values, and the abort flag and page number in the job state shared with the caller. Form texts
 * come from a cache when the environment has one, else from disk.
 */
#include "print/form/FormExpander.h"

#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "print/form/FormText.h"

#include <QFileInfo>

namespace kardeno {
namespace {

// The next decimal number of the list file, one per line; false at the end of the file.
bool readListNumber(QFile& file, qint64& value)
{
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        double number = 0;
        int end = 0;
        // Blank lines are skipped, but a line that is no number still counts as an entry, with the
        // value 0.
        value = parseFormNumber(line, 0, number, end) ? static_cast<qint64>(number) : 0;
        return true;
    }
    return false;
}

// Where the scan goes on after the command at p was replaced. A command left as it stands (an unknown keyword, a
// page command) is form text: the scan goes on inside it. A value of an address or the sender, and the lines of
// a list, are inserted as text and not scanned again, so that braces in a stored value never expand.
int nextScanPosition(int p, const QByteArray& command, const QByteArray& replacement)
{
    // Moving on by one keeps the same brace from being found forever, yet still finds a command
    // nested in an unknown one.
    if (replacement == command)
        return p + 1;
    return p + static_cast<int>(replacement.size());
}

bool hasMoreNumbers(QFile& file)
{
    // Only peeks: the position is put back so that the next pass reads the same number.
    const qint64 pos = file.pos();
    qint64 value = 0;
    const bool more = readListNumber(file, value);
    file.seek(pos);
    return more;
}

} // namespace

FormFile readFormFile(const QString& path)
{
    FormFile form;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return form;
    form.found = true;
    // An oversized form is still read up to the limit; the flag only lets the caller report it.
    form.tooLarge = file.size() > FormExpander::FormSizeLimit;
    form.text = file.read(FormExpander::FormSizeLimit);
    return form;
}

const FormFile& FormFileCache::form(const QString& path)
{
    auto found = m_files.find(path);
    // A form that was not found is cached too, so it is not looked for on disk again.
    if (found == m_files.end())
        found = m_files.insert(path, readFormFile(path));
    return *found;
}

void FormFileCache::add(const QString& path, const QByteArray& text)
{
    FormFile form;
    form.found = true;
    form.tooLarge = text.size() > FormExpander::FormSizeLimit;
    form.text = text.left(FormExpander::FormSizeLimit);
    m_files.insert(path, form);
}

bool formHasListCommand(const QString& formPath)
{
    QFile file(formPath);
    if (!QFileInfo(formPath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    return foldFormText(file.read(FormExpander::FormSizeLimit)).contains("{LISTE.");
}

void FileFormSink::pass(const QByteArray& text, FieldValues&)
{
    QByteArray line = m_oem ? ansiToOemText(text) : text;
    line += "\r\n";
    m_device.write(line);
}

FormExpander::FormExpander(const FormEnvironment& environment, PrintJobState& job)
    : m_env(environment), m_job(job)
{
    m_values.sender = m_env.sender;
    // The lambda holds this object's address, so the expander must stay where it was constructed.
    m_values.fetchSpecial = [this](const AddressRecord& address, SpecialRecord& special) {
        if (m_env.addresses)
            m_env.addresses->loadSpecial(address, special);
    };
}

bool FormExpander::poll()
{
    // The flag is only ever set here, never cleared; expandForm resets it when a form starts.
    if (m_env.monitor && m_env.monitor->abortRequested())
        m_job.printAbort = true;
    return m_job.printAbort;
}

void FormExpander::loadAddress(std::int32_t index)
{
    AddressRecord address;
    if (m_env.addresses)
        m_env.addresses->loadAddress(index, address);
    m_values.setAddress(address);
}

void FormExpander::expandForm(const QString& formPath, std::int32_t recordIndex, FormOutputMode mode,
                              FormPassSink& sink)
{
    // Each form starts afresh: page 1, no abort, and the list from the top of the list file.
    m_job.pageNumber = 1;
    m_job.printAbort = false;
    m_list = ListProgress();

    // Stays empty when there is a cache; the reference below then points at the cached form
    // without copying it.
    const FormFile read = m_env.formFiles ? FormFile() : readFormFile(formPath);
    const FormFile& form = m_env.formFiles ? m_env.formFiles->form(formPath) : read;
    if (!form.found) {
        if (m_env.beep)
            m_env.beep();
        return;
    }
    if (form.tooLarge && m_env.alerts)
        showMessage(*m_env.alerts, ButtonSet::Cancel, Message::TextTooLarge);
    const QByteArray& formText = form.text;

    m_values.dateText = m_env.clock ? toAnsi(m_env.clock->dateText()) : QByteArray();
    loadAddress(recordIndex);
    MultimediaRecord multimedia;
    if (m_env.addresses)
        m_env.addresses->loadMultimedia(m_values.address, multimedia);
    m_values.multimedia = multimedia;

    const bool fileMode = mode != FormOutputMode::Printer;
    bool firstPass = true;
    // Offset of the unfinished list command in the form text. Later passes to a file start there,
    // so the text before the list appears once; on a printer each pass repeats the whole form.
    int listStart = -1;
    for (;;) {
        QByteArray working = formText;
        if (fileMode && !firstPass && listStart >= 0)
            working = formText.mid(listStart);
        m_values.pageNumber = m_job.pageNumber;
        PassResult result = expandPass(working);
        // The file sink ends each pass with a CR LF of its own, so one is dropped here to avoid a
        // blank line between two parts of a list.
        if (fileMode && !m_list.finished && result.text.endsWith("\r\n"))
            result.text.chop(2);
        // A pass that began at the list reports an offset within its shortened text, so the old
        // start is added: 120 + 0 stays 120.
        if (result.listStartInForm >= 0)
            listStart = (fileMode && !firstPass && listStart >= 0) ? listStart + result.listStartInForm
                                                                   : result.listStartInForm;
        sink.pass(result.text, m_values);
        firstPass = false;
        if (!result.listMet || m_list.finished || m_job.printAbort)
            break;
    }
}

FormExpander::PassResult FormExpander::expandPass(const QByteArray& working)
{
    PassResult result;
    QByteArray& text = result.text;
    text = working;
    qint64 shift = 0; // length change of the replacements so far, to find the list command in the form text
    int p = 0;
    while ((p = static_cast<int>(text.indexOf('{', p))) >= 0) {
        // An abort does not stop this pass: the remaining fields are still replaced, while a list
        // stops before its next entry.
        poll();
        const int close = static_cast<int>(text.indexOf('}', p + 1));
        // Without a closing brace the rest of the text is passed on as it stands, after the
        // message.
        if (close < 0) {
            if (m_env.alerts)
                showMessage(*m_env.alerts, ButtonSet::Cancel, Message::SerialLetterError);
            break;
        }
        const QByteArray command = text.mid(p, close - p + 1);
        QByteArray replacement;
        if (foldFormText(command.left(7)) == "{LISTE.") {
            m_values.pageNumber = m_job.pageNumber;
            replacement = expandList(command);
            result.listMet = true;
            // Taking the shift off leads back to the form text: if a 6-byte command became 2
            // bytes, the shift is -4, and a list now at 3 stood at 3 + 4 = 7. Only the first
            // unfinished list counts.
            if (!m_list.finished && result.listStartInForm < 0)
                result.listStartInForm = static_cast<int>(qBound<qint64>(0, p - shift, working.size()));
        } else {
            bool keepBlanks = false;
            m_values.pageNumber = m_job.pageNumber;
            replacement = substituteField(command, m_values, keepBlanks);
            if (!keepBlanks)
                replacement = trimRightBlanks(replacement);
        }
        text.replace(p, command.size(), replacement);
        shift += replacement.size() - command.size();
        p = nextScanPosition(p, command, replacement);
    }
    return result;
}

QByteArray FormExpander::expandList(const QByteArray& command)
{
    // Lines per page: the digits right after "{LISTE."; the template starts after them.
    int pos = 7;
    qint64 maxLines = 0;
    while (pos < command.size() && command[pos] >= '0' && command[pos] <= '9') {
        // Capped so that a long row of digits cannot overflow. No digits, or 0, means no line
        // limit. A template cannot begin with a digit, as it would be read as part of this number.
        maxLines = qMin<qint64>(maxLines * 10 + (command[pos] - '0'), 1000000);
        ++pos;
    }
    QByteArray lineTemplate = command.mid(pos);
    if (lineTemplate.endsWith('}'))
        lineTemplate.chop(1);

    QFile listFile(m_env.listFilePath);
    if (m_env.listFilePath.isEmpty() || !listFile.open(QIODevice::ReadOnly)) {
        // Marking the list as finished ends the pass loop in expandForm; the command itself is
        // replaced by nothing.
        m_list.finished = true;
        return {};
    }
    // A negative position means that nothing was read yet: the first number of the file is a
    // header and is skipped, not printed as an address.
    if (m_list.filePos < 0) {
        qint64 header = 0;
        readListNumber(listFile, header);
    } else {
        listFile.seek(m_list.filePos);
    }

    QByteArray out;
    qint64 lines = 0;
    qint64 index = 0;
    // The size is checked before each entry, so the last line may run past the limit but is never
    // cut.
    while ((maxLines == 0 || lines < maxLines) && out.size() < ListTextLimit) {
        const qint64 before = listFile.pos();
        if (!readListNumber(listFile, index)) {
            listFile.seek(before);
            break;
        }
        if (poll()) {
            // The number just read is given back, because its entry was not printed.
            listFile.seek(before);
            break;
        }
        // The loaded address stays current after the list, so fields further on in the form take
        // their values from the last entry.
        loadAddress(static_cast<std::int32_t>(qBound<qint64>(-1, index, qint64(INT32_MAX))));
        ++m_list.entries;
        if (lines > 0)
            out += "\r\n";
        // The entry number runs on over all passes: after 20 lines on the first page, the second
        // starts with 21.
        out += expandListLine(lineTemplate, m_list.entries);
        ++lines;
    }
    // Fills the list up to its fixed height so that the text below keeps its place: 3 entries of 5
    // lines have 2 line ends between them and get 2 more.
    for (qint64 i = lines; i < maxLines; ++i)
        out += "\r\n";
    m_list.filePos = listFile.pos();
    m_list.finished = !hasMoreNumbers(listFile);
    return out;
}

QByteArray FormExpander::expandListLine(const QByteArray& lineTemplate, qint64 entry)
{
    QByteArray line = lineTemplate;
    int p = 0;
    while ((p = static_cast<int>(line.indexOf('[', p))) >= 0) {
        const int close = static_cast<int>(line.indexOf(']', p + 1));
        // An unclosed bracket is ordinary text here and raises no message, unlike an unclosed
        // brace in the form.
        if (close < 0)
            break;
        const QByteArray field = line.mid(p, close - p + 1);
        const QByteArray folded = foldFormText(field);
        QByteArray replacement;
        if (folded.startsWith("[POS")) {
            double width = 0;
            int end = 0;
            // The width follows the keyword directly: "[POS5]" gives entry 12 a width of 5. It is
            // held between 0 and 150.
            parseFormNumber(field, 4, width, end);
            replacement = padOrCut(QByteArray::number(entry), static_cast<int>(qBound(0.0, width, 150.0)));
        } else {
            bool keepBlanks = false;
            replacement = substituteField(field, m_values, keepBlanks);
            if (!keepBlanks)
                replacement = trimRightBlanks(replacement);
        }
        line.replace(p, field.size(), replacement);
        p = nextScanPosition(p, field, replacement);
    }
    return line;
}

} // namespace kardeno
