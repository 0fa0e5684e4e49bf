// libFuzzer target for the SZDD expansion of the installer: any input expands or is refused without a crash,
// and what our writer compresses expands to itself.

#include "installer/Szdd.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray out;
    QString error;
    kardeno::szdd::expand(input, &out, &error);

    QByteArray back;
    if (!kardeno::szdd::expand(kardeno::szdd::compress(input), &back, &error) || back != input)
        std::abort();
    return 0;
}
