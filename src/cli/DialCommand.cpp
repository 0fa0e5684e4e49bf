/*
 * Dials the modem number of one address record and prints the dialled number. The options are
 * checked before the database file, and the file before it is opened, so wrong usage ends without
 * touching the data. The record is copied into a local variable, which lets the database be closed
 * before the port is used.
 */
#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "cli/SelectionOptions.h"
#include "comm/DialAddress.h"
#include "comm/ModemPort.h"
#include "db/AddressDatabase.h"

namespace kardeno {
namespace {

constexpr OptionDeclaration PortOption{OptionKind::Value, "--port", "GERÄT"};

// kardeno dial: dials the Modem number of one address with the port settings and modem commands of the
// configuration, then closes the port as "&Weiter" of the dial window does.
int runDial(BatchContext& batch)
{
    const std::optional<QString> record = batch.options.value(RecordOption);
    const std::optional<QString> device = batch.options.value(PortOption);
    if (!record)
        return batch.usageError(QStringLiteral("Es fehlt die Satznummer (--record N)."));
    const std::optional<std::int32_t> found = recordIndexFrom(*record);
    if (!found)
        return batch.usageError(QStringLiteral("--record erwartet eine Satznummer ab 0."));
    const std::int32_t index = *found;
    // "--port=" arrives as an empty value, not as a missing one, so it needs its own test.
    if (device && device->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Bei --port fehlt das Gerät."));
    if (!batch.checkDatabaseReadable())
        return ExitError;

    AddressDatabase database(batch.app);
    AddressRecord address;
    // The order counts: the index is checked before the record is read, and the deleted mark only
    // after address is filled. With 5 records, 4 is the last valid number.
    if (index >= database.recordCount() || !database.peekAddress(index, address) || address.isDeleted()) {
        batch.message(QStringLiteral("Unter der Satznummer %1 steht keine Adresse.").arg(index));
        return ExitError;
    }
    database.close();

    QtSerialDevice serial;
    ModemPort port(batch.app, serial, device.value_or(QString()));
    CarryOnPrompt noWindow;
    const QByteArray number = address.field(AddressRecord::Modem);
    // The line on the output is written only after dialling succeeded.
    if (!dialAddress(batch.app, number, port, noWindow).ok)
        return ExitError;
    batch.out.write(
        QStringLiteral("Gewählt: %1\n").arg(QString::fromLatin1(dialableNumber(number.trimmed()))).toUtf8());
    return ExitOk;
}

} // namespace

// --db appears only in the pattern, because runBatchCommand has already taken it with the common
// options.
const BatchCommand DialBatchCommand{
    "dial", runDial, Drawing::Nothing, DatabaseLock::Shared, {&RecordOption, &PortOption}, "[--db] --record [--port]",
};

} // namespace kardeno
