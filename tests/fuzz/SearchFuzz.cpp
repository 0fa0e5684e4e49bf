// libFuzzer target for search by example and the list file reader. The input is a criteria record, a stored record
// and the text of a list file. Any bytes must be handled without a crash; a stored record equal to the criteria
// matches them whenever they hold a term and are no free slot; a list file written from what was read reads back
// the same numbers.
#include "db/QueryByExample.h"
#include "db/SearchScan.h"

#include <cstdint>
#include <cstdlib>

using namespace kardeno;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    AddressRecord criteria;
    AddressRecord stored;
    criteria.bytes.replace(0, std::min<qsizetype>(input.size(), AddressRecord::Size), input.left(AddressRecord::Size));
    const QByteArray rest = input.mid(AddressRecord::Size);
    stored.bytes.replace(0, std::min<qsizetype>(rest.size(), AddressRecord::Size), rest.left(AddressRecord::Size));

    const QueryByExample query(criteria);
    query.matches(stored);
    if (query.matches(criteria) != (query.hasTerms() && !isFreeSlotRecord(criteria.bytes.constData())))
        std::abort();

    const std::vector<std::int32_t> indexes = parseCustomerList(input);
    if (parseCustomerList(formatCustomerList(indexes)) != indexes)
        std::abort();
    return 0;
}
