/*
 * Reads and writes the configuration file, a list of sections that each start with a key line and
 * a count line. A positive count usually means lines and a negative one raw bytes, which have no
 * line end after them. ConfigCursor walks the bytes, ConfigReader spreads the sections over
 * AppSettings and AppState, and writeConfig produces the same layout. loadSettings and
 * saveSettings add the file access and the messages. Reader and writer must be changed together,
 * since one wrong count shifts everything that follows.
 */
#include "settings/ConfigFile.h"

#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/OutputFile.h"
#include "settings/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <optional>

namespace kardeno {
namespace {

const QByteArray LineEnd("\r\n");
const QByteArray PrinterNamesKey("DruckerNam");
const QByteArray PrinterModeKey("DruckerDev");

// Thrown inside the reader when the file ends inside a section or a number cannot be read.
struct DamagedConfig {};

// Walks the file's bytes: whole lines (without their line end) and raw blocks.
class ConfigCursor {
public:
    // Keeps a reference, so the bytes must outlive the cursor.
    explicit ConfigCursor(const QByteArray& data) : m_data(data) {}

    bool atEnd() const { return m_pos >= m_data.size(); }

    // The last line may lack its line end; it then reaches to the end of the data. Both "\r\n" and
    // a bare "\n" are accepted.
    std::optional<QByteArray> line()
    {
        if (atEnd())
            return std::nullopt;
        qsizetype end = m_data.indexOf('\n', m_pos);
        const qsizetype next = end < 0 ? m_data.size() : end + 1;
        if (end < 0)
            end = m_data.size();
        QByteArray text = m_data.mid(m_pos, end - m_pos);
        if (text.endsWith('\r'))
            text.chop(1);
        m_pos = next;
        return text;
    }
    QByteArray requiredLine()
    {
        auto text = line();
        if (!text)
            throw DamagedConfig{};
        return *text;
    }
    QByteArray raw(qint64 size)
    {
        // Compares with what is left instead of adding to m_pos, so a huge size cannot overflow.
        if (size < 0 || size > m_data.size() - m_pos)
            throw DamagedConfig{};
        QByteArray bytes = m_data.mid(m_pos, size);
        m_pos += size;
        return bytes;
    }
    // Stops with DamagedConfig at the end of the data, however large the count is.
    void skipLines(qint64 count)
    {
        for (qint64 i = 0; i < count; ++i)
            requiredLine();
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

// A field: up to the first comma, or the text between a leading double quote and the closing one.
QByteArray fieldOf(const QByteArray& line)
{
    if (line.startsWith('"')) {
        // The line "a,b" in quotes gives a,b, while 12,5 without quotes gives 12. With no closing
        // quote the rest of the line is taken.
        const qsizetype close = line.indexOf('"', 1);
        return close < 0 ? line.mid(1) : line.mid(1, close - 1);
    }
    const qsizetype comma = line.indexOf(',');
    return comma < 0 ? line : line.left(comma);
}

// Counterpart of fieldOf: a value such as a,b is quoted, or reading would stop at its comma.
QByteArray fieldLine(const QByteArray& value)
{
    if (value.contains(',') || value.startsWith('"'))
        return '"' + value + '"';
    return value;
}

double numberOf(const QByteArray& line)
{
    const std::optional<double> value = parseNumber(fieldOf(line));
    if (!value)
        throw DamagedConfig{};
    return *value;
}

qint64 integerOf(const QByteArray& line)
{
    const double value = numberOf(line);
    // Keeps the value within the range of qint64, for llround here and for the callers that negate
    // a count.
    if (std::fabs(value) >= 9.0e18)
        throw DamagedConfig{};
    return std::llround(value);
}

// "DruckerNam" or "DruckerDev" with no suffix or the suffix 1 to 3: the slot index, or -1.
int printerSlotOf(const QByteArray& key, const QByteArray& prefix)
{
    if (!key.startsWith(prefix))
        return -1;
    const QByteArray suffix = key.mid(prefix.size());
    if (suffix.isEmpty())
        return 0;
    if (suffix.size() == 1 && suffix[0] >= '1' && suffix[0] <= '3')
        return suffix[0] - '0';
    // With a longer suffix, as in "DruckerNam12", the key counts as unknown and its section is
    // skipped.
    return -1;
}

QByteArray slotSuffix(int slot)
{
    return slot == 0 ? QByteArray() : QByteArray::number(slot);
}

// Moves past a section without using it, so the next key is read from the right place. A count of
// 5 skips five lines, -442 skips 442 bytes and 0 skips nothing.
void skipSection(ConfigCursor& in, qint64 count)
{
    if (count > 0)
        in.skipLines(count);
    else
        in.raw(-count);
}

// Writes straight into the settings and state it is given. Values read before damage is found stay
// in place, and whatever the file does not mention keeps its former value.
class ConfigReader {
public:
    ConfigReader(const QByteArray& data, AppSettings& settings, AppState& state)
        : m_in(data), m_settings(settings), m_state(state), m_databaseWasSet(!state.databasePath.trimmed().isEmpty())
    {
    }

    ConfigReadOutcome read()
    {
        const std::optional<QByteArray> first = m_in.line();
        if (!first || *first != "ZEK-FILEFORMAT")
            return ConfigReadOutcome::WrongHeader;
        try {
            // The version line and the one after it must be there, but their contents are not
            // checked.
            m_in.requiredLine();
            m_in.requiredLine();
            while (!m_in.atEnd()) {
                const QByteArray key = m_in.requiredLine();
                // A single empty line at the very end is no section.
                if (key.isEmpty() && m_in.atEnd())
                    break;
                const std::optional<QByteArray> countLine = m_in.line();
                // "EOF" may stand without a count; any other key without one means a damaged file.
                if (!countLine && key == "EOF")
                    break;
                if (!countLine)
                    throw DamagedConfig{};
                const qint64 count = integerOf(*countLine);
                if (key == "EOF")
                    break;
                section(key, count);
            }
        } catch (const DamagedConfig&) {
            return ConfigReadOutcome::Damaged;
        }
        return ConfigReadOutcome::Read;
    }

private:
    void section(const QByteArray& key, qint64 count)
    {
        if (key == "ZEK_Kar$") {
            if (count <= 0)
                return skipSection(m_in, count);
            for (qint64 i = 0; i < count; ++i) {
                // Taken whole, without fieldOf, because texts such as "com2:9600,n,8,1" contain
                // commas.
                QByteArray text = m_in.requiredLine();
                // Lines beyond the array are still read, which keeps the cursor in step, but their
                // contents are dropped.
                if (i < AppSettings::TextCount)
                    m_settings.settingTexts[i] = text;
            }
        } else if (key == "ZEK_Kar|") {
            if (count <= 0)
                return skipSection(m_in, count);
            for (qint64 i = 0; i < count; ++i) {
                const qint64 value = integerOf(m_in.requiredLine());
                // Keeps the low byte only: 256 becomes 0 and -1 becomes 255.
                if (i < AppSettings::FlagCount)
                    m_settings.settingFlags[i] = static_cast<std::uint8_t>(value & 0xFF);
            }
        } else if (key == "Aufkleber") {
            if (count < 0)
                return skipSection(m_in, count);
            // The count here is the last index, not the number of lines: 10 stands for eleven
            // lines.
            for (qint64 i = 0; i <= count; ++i) {
                QByteArray value = fieldOf(m_in.requiredLine());
                if (i < AppSettings::LabelCount)
                    m_settings.labelSettings[i] = value;
            }
        } else if (key == "Datenbank" && m_state.databasePath.trimmed().isEmpty()) {
            m_state.databasePath = fromAnsi(m_in.requiredLine());
            m_state.specialPath = fromAnsi(m_in.requiredLine());
            m_state.multimediaPath = fromAnsi(m_in.requiredLine());
        } else if (key == "Allgemein") {
            general(count);
        } else if (key == "Firma") {
            // Takes 442 bytes whatever the count says, as the slot offsets of SenderRecord depend
            // on that size.
            m_settings.sender.bytes = m_in.raw(SenderRecord::Size);
        } else if (int slot = printerSlotOf(key, PrinterNamesKey); slot >= 0) {
            if (count != 0)
                m_settings.printerSlots[slot].deviceNames = m_in.raw(count < 0 ? -count : count);
        } else if (int slot = printerSlotOf(key, PrinterModeKey); slot >= 0) {
            if (count != 0)
                m_settings.printerSlots[slot].deviceMode = m_in.raw(count < 0 ? -count : count);
        } else {
            skipSection(m_in, count);
        }
    }

    // Reads 1 + 3 + 1 + 2 + 1 = 8 lines in fixed order. Only a count above 8 announces a ninth,
    // the current record.
    void general(qint64 count)
    {
        m_settings.firstCustomerNumber = numberOf(m_in.requiredLine());
        for (double& reserved : m_settings.reservedNumbers)
            reserved = numberOf(m_in.requiredLine());
        // The 16 bits are kept as they are: 65535 becomes -1, which is also how writeConfig writes
        // it.
        m_settings.optionBits = static_cast<std::int16_t>(integerOf(m_in.requiredLine()) & 0xFFFF);
        for (QByteArray& text : m_settings.reservedTexts)
            text = fieldOf(m_in.requiredLine());
        m_settings.reservedNumber = numberOf(m_in.requiredLine());
        if (count > 8) {
            const qint64 record = integerOf(m_in.requiredLine());
            // The record number belongs to the database named in the file, so it is read but not
            // used if another one was set beforehand.
            if (!m_databaseWasSet)
                m_state.currentRecord = static_cast<qint32>(record);
        }
    }

    ConfigCursor m_in;
    AppSettings& m_settings;
    AppState& m_state;
    // Fixed before reading starts, because the "Datenbank" section fills databasePath before
    // "Allgemein" is reached.
    const bool m_databaseWasSet;
};

void addSection(QByteArray& out, const QByteArray& key, qint64 count)
{
    out += key + LineEnd + QByteArray::number(count) + LineEnd;
}

} // namespace

ConfigReadOutcome readConfig(const QByteArray& contents, AppSettings& settings, AppState& state)
{
    return ConfigReader(contents, settings, state).read();
}

// "Datenbank" comes before "Allgemein", and each count must match what is written after it.
QByteArray writeConfig(const AppSettings& settings, const AppState& state)
{
    QByteArray out;
    out += "ZEK-FILEFORMAT" + LineEnd + "VERSION 1.0" + LineEnd + "0" + LineEnd;

    addSection(out, "ZEK_Kar$", AppSettings::TextCount);
    for (const QByteArray& text : settings.settingTexts)
        out += text + LineEnd;

    addSection(out, "ZEK_Kar|", AppSettings::FlagCount);
    for (std::uint8_t flag : settings.settingFlags)
        out += QByteArray::number(flag) + LineEnd;

    addSection(out, "Datenbank", 3);
    for (const QString& path : {state.databasePath, state.specialPath, state.multimediaPath})
        out += toAnsi(path) + LineEnd;

    // Writes the last index, 10, for eleven values, as the reader expects.
    addSection(out, "Aufkleber", AppSettings::LabelCount - 1);
    for (const QByteArray& value : settings.labelSettings)
        out += fieldLine(value) + LineEnd;

    // Nine lines: the eight fixed ones and the current record.
    addSection(out, "Allgemein", 9);
    out += formatNumber(settings.firstCustomerNumber) + LineEnd;
    for (double reserved : settings.reservedNumbers)
        out += formatNumber(reserved) + LineEnd;
    out += QByteArray::number(settings.optionBits) + LineEnd;
    for (const QByteArray& text : settings.reservedTexts)
        out += fieldLine(text) + LineEnd;
    out += formatNumber(settings.reservedNumber) + LineEnd;
    out += QByteArray::number(state.currentRecord) + LineEnd;

    addSection(out, "Firma", -SenderRecord::Size);
    // Cuts or pads the block to exactly the 442 bytes that the count announces.
    QByteArray sender = settings.sender.bytes.left(SenderRecord::Size);
    sender.append(SenderRecord::Size - sender.size(), '\0');
    out += sender;

    for (int slot = 0; slot < AppSettings::SlotCount; ++slot) {
        const PrinterSlotBlocks& blocks = settings.printerSlots[slot];
        if (!blocks.deviceNames.isEmpty()) {
            // The negative count marks raw bytes: a block of 20 bytes for slot 2 gets the key
            // "DruckerNam2" and the count -20, and the next key follows directly.
            addSection(out, PrinterNamesKey + slotSuffix(slot), -blocks.deviceNames.size());
            out += blocks.deviceNames;
        }
        if (!blocks.deviceMode.isEmpty()) {
            addSection(out, PrinterModeKey + slotSuffix(slot), -blocks.deviceMode.size());
            out += blocks.deviceMode;
        }
    }
    addSection(out, "EOF", 0);
    return out;
}

QString configFileName()
{
    return QStringLiteral("ZEKKarde.CFG");
}

QString findConfigFile(const AppState& state)
{
    // The program directory comes first. saveSettings writes there, so a saved file is preferred
    // to one in windowsDir.
    for (const QString& dir : {state.programDir, state.windowsDir}) {
        // An empty path would make QDir look in the current directory.
        if (dir.isEmpty())
            continue;
        const QString path = QDir(dir).filePath(configFileName());
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// Without a file the settings stay as they are and noConfigFound is set. A file with a wrong
// header also changes nothing and gives no message.
void loadSettings(AppContext& context)
{
    // The destructor refreshes the menu on every way out, even when saveSettings throws. The
    // callback itself must not throw, since that would end the program.
    struct RefreshMenuAtEnd {
        AppContext& context;
        ~RefreshMenuAtEnd()
        {
            if (context.refreshDatabaseMenu)
                context.refreshDatabaseMenu();
        }
    } refreshMenu{context};

    context.state.noConfigFound = true;
    const QString path = findConfigFile(context.state);
    if (path.isEmpty())
        return;
    context.state.noConfigFound = false;

    // Starts as damaged, so a file that cannot be opened or fully read is treated like one with
    // broken contents.
    ConfigReadOutcome outcome = ConfigReadOutcome::Damaged;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray contents = file.readAll();
        // readAll returns what it got even after an error, so the error state has to be checked
        // too.
        if (file.error() == QFileDevice::NoError)
            outcome = readConfig(contents, context.settings, context.state);
    }
    if (outcome != ConfigReadOutcome::Damaged)
        return;
    context.alerts->alertBox(IconStop,
                             QStringLiteral("Die ZEK-Konfigdatei ist fehlerhaft|Überprüfen Sie alle Einstellungen"), 1,
                             QStringLiteral(" &OK "));
    // Writes a complete file again, from the values read before the damage and the former ones for
    // the rest.
    saveSettings(context);
}

void discardSettingsChanges(AppContext& context, const AppSettings& openedWith)
{
    loadSettings(context);
    // With no file to read back, loadSettings has left the changes in place, so the copy taken
    // earlier is restored.
    if (context.state.noConfigFound)
        context.settings = openedWith;
}

// Writes to the program directory even if the settings were read from windowsDir. Failing to open,
// a short write and a failed commit each throw FileError.
void saveSettings(const AppContext& context)
{
    const QString path = QDir(context.state.programDir).filePath(configFileName());
    OutputFile file(path);
    if (!file.open()) {
        throw FileError(file.error(), QStringLiteral("Die Konfigurationsdatei %1 kann nicht angelegt werden: %2")
                                          .arg(path, systemErrorText(file.error())));
    }
    const QByteArray contents = writeConfig(context.settings, context.state);
    if (file.write(contents) != contents.size() || !file.commit()) {
        throw FileError(file.error(), QStringLiteral("Die Konfigurationsdatei %1 kann nicht geschrieben werden: %2")
                                          .arg(path, systemErrorText(file.error())));
    }
}

} // namespace kardeno
