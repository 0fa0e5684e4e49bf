/*
 * Sorts import values into the buffers of the address being assembled. A target number, given by
 * the caller or found by name, selects a row of Destinations. prepareImportValue() resolves that
 * row together with the blank test and the number for VK or Rabatt; storePreparedValue() then
 * writes the result and raises the flags of ImportedAddress. Preparing touches no buffer, so one
 * prepared default can be stored again for further records.
 */
#include "exchange/ImportTargets.h"

#include "app/MenuTables.h"
#include "db/RecordScan.h"

#include <algorithm>
#include <cmath>

namespace kardeno {
namespace {

using Kind = TargetDestination::Kind;

// Targets 1 to 24 in the order of the address-field list.
constexpr std::array<TargetDestination, ImportTarget::Count> Destinations{{
    {Kind::None, 0},
    {Kind::Main, AddressRecord::Kundennummer},
    {Kind::Main, AddressRecord::Anrede},
    {Kind::Main, AddressRecord::Kennung},
    {Kind::Main, AddressRecord::Firma},
    {Kind::Main, AddressRecord::Name},
    {Kind::Main, AddressRecord::Vorname},
    {Kind::Main, AddressRecord::Strasse},
    {Kind::Main, AddressRecord::Plz},
    {Kind::Main, AddressRecord::Ort},
    {Kind::Main, AddressRecord::Telefon},
    {Kind::Main, AddressRecord::Telefax},
    {Kind::Main, AddressRecord::Bemerkung1},
    {Kind::Main, AddressRecord::Bemerkung2},
    {Kind::Main, AddressRecord::Kontakt},
    {Kind::Main, AddressRecord::Umsatz},
    {Kind::Vk, 0},
    {Kind::Rabatt, 0},
    {Kind::Special, SpecialRecord::Zusatz1},
    {Kind::Special, SpecialRecord::Zusatz2},
    {Kind::Special, SpecialRecord::Zusatz3},
    {Kind::Special, SpecialRecord::Zusatz4},
    {Kind::Special, SpecialRecord::Bank},
    {Kind::Special, SpecialRecord::Bankleitzahl},
    {Kind::Special, SpecialRecord::Kontonummer},
}};

// The fraction goes first, then the limits apply. With 1 and 3, "2.9" gives 2, "7" gives 3, and a
// text without a number gives 1. The limits must fit std::int8_t.
std::int8_t limitedNumber(QByteArrayView text, int low, int high)
{
    const double value = std::trunc(leadingNumber(text.toByteArray()));
    return static_cast<std::int8_t>(std::clamp(value, double(low), double(high)));
}

} // namespace

TargetDestination targetDestination(int target)
{
    if (target < 0 || target >= ImportTarget::Count)
        return {};
    return Destinations[target];
}

std::optional<int> targetByName(const QString& name)
{
    const QString wanted = name.trimmed();
    const QStringList& names = fieldNameList();
    // The list has no entry for target 0, so index i belongs to target i + 1.
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    if (wanted.compare(QLatin1String("Strasse"), Qt::CaseInsensitive) == 0)
        return AddressRecord::Strasse + 1;
    return std::nullopt;
}

// Spaces, one sign, digits and one point are taken: " -12.5 kg" gives -12.5, while "1e5" and "1,5"
// both give 1.
double leadingNumber(const QByteArray& text)
{
    int i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const int start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    int digits = 0;
    auto skipDigits = [&] {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    };
    skipDigits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        skipDigits();
    }
    // A lone sign or point is no number.
    if (digits == 0)
        return 0;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    // Digits too many for a double end as 0, not as infinity.
    return ok && std::isfinite(value) ? value : 0;
}

PreparedValue prepareImportValue(int target, QByteArrayView value)
{
    PreparedValue prepared;
    prepared.target = target;
    prepared.destination = targetDestination(target);
    // Only a view: the bytes behind value must live until the last store of the prepared value.
    prepared.text = value;
    prepared.blank = std::all_of(value.begin(), value.end(), isBlankByte);
    if (prepared.destination.kind == Kind::Vk)
        prepared.number = limitedNumber(value, 1, 3);
    else if (prepared.destination.kind == Kind::Rabatt)
        prepared.number = limitedNumber(value, 0, 99);
    return prepared;
}

void storePreparedValue(ImportedAddress& into, const PreparedValue& value)
{
    const TargetDestination& destination = value.destination;
    switch (destination.kind) {
    case Kind::None:
        return;
    case Kind::Main:
        into.address.setField(AddressRecord::Field(destination.field), value.text);
        break;
    case Kind::Special:
        into.special.setField(SpecialRecord::Field(destination.field), value.text);
        break;
    case Kind::Vk:
        into.special.setVk(value.number);
        break;
    case Kind::Rabatt:
        into.special.setRabatt(value.number);
        break;
    }
    // A blank value has still gone to its setter above, but it raises no flag. Nor does it lower
    // one: a non-blank default followed by a blank import value leaves the flag set.
    if (!value.blank && value.target == ImportTarget::Kundennummer)
        into.numberSupplied = true;
    if (!value.blank && value.target > ImportTarget::LastMainField)
        into.hasSpecialData = true;
}

} // namespace kardeno
