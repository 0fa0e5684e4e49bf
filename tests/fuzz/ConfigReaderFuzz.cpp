// libFuzzer target for the configuration file reader: any bytes must be read without a crash, and what is written
// back from the result must read again cleanly and write the same bytes.
#include "settings/ConfigFile.h"

#include <cstdint>
#include <cstdlib>

using namespace kardeno;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool databaseOpen : {false, true}) {
        AppSettings settings = AppSettings::defaults(QStringLiteral("/opt/kardeno"), QStringLiteral("01.02.2024"));
        AppState state;
        if (databaseOpen)
            state.databasePath = QStringLiteral("/daten/Offen.ADR");
        readConfig(contents, settings, state);

        const QByteArray written = writeConfig(settings, state);
        AppSettings again = AppSettings::defaults(QStringLiteral("/anders"), QStringLiteral("02.02.2024"));
        AppState againState;
        if (readConfig(written, again, againState) != ConfigReadOutcome::Read)
            std::abort();
        if (writeConfig(again, againState) != written)
            std::abort();
    }
    return 0;
}
