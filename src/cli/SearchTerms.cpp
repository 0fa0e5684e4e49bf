#include "cli/SearchTerms.h"

#include "platform/CodePage.h"

namespace kardeno {

std::optional<SearchField> findSearchField(const QString& name)
{
    for (const SearchField& field : SearchFields)
        if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0)
            return field;
    return std::nullopt;
}

QString setSearchTerm(AddressRecord& criteria, const SearchField& field, const QString& term)
{
    const QString name = QLatin1String(field.name);
    if (!fitsAnsi(term))
        return QStringLiteral("Der Suchbegriff für %1 enthält Zeichen, die eine Adresse nicht speichern kann.")
            .arg(name);
    const QByteArray ansi = toAnsi(term);
    const int maxLength = AddressRecord::Slots[field.field].size - 1;
    if (ansi.size() > maxLength)
        return QStringLiteral("Der Suchbegriff für %1 ist zu lang (höchstens %2 Zeichen).").arg(name).arg(maxLength);
    criteria.setField(field.field, ansi);
    return {};
}

} // namespace kardeno
