// libFuzzer targets for the import readers, one per format (IMPORT_FORMAT picks it). Any bytes must be read to an end
// or an error without a crash or a hang; every record holds one value per declared field.
#include "exchange/ImportReader.h"

#include <cstdint>
#include <cstdlib>

using namespace kardeno;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ImportReaderOptions options;
    options.separator = input.isEmpty() ? ';' : input.back();
    options.today = "05.03.2024";
    const ImportData result = readImport(ImportFormat(IMPORT_FORMAT), input, options);
    for (const ImportValues& record : result.records) {
        if (record.size() != qsizetype(result.fields.size()))
            std::abort();
    }
    for (const ImportField& field : result.fields) {
        if (field.name.size() > ImportField::NameLength)
            std::abort();
    }
    return 0;
}
