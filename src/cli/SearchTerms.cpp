/*
 * Fills an AddressRecord with search values from FELD=BEGRIFF texts. searchCriteria runs
 * addSearchTerm on each, which finds the field in SearchFields and leaves the character and length
 * checks to setSearchTerm. Complaints travel back as texts, an empty one meaning success.
 */
#include "cli/SearchTerms.h"

#include "platform/CodePage.h"

#include <QStringList>

namespace kardeno {

std::optional<SearchField> findSearchField(const QString& name)
{
    for (const SearchField& field : SearchFields)
        if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0)
            return field;
    return std::nullopt;
}

QString searchFieldNames()
{
    QStringList names;
    for (const SearchField& field : SearchFields)
        names << QLatin1String(field.name);
    return names.join(QStringLiteral(", "));
}

QString addSearchTerm(AddressRecord& criteria, const QString& assignment)
{
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    // Splits at the first equals sign: Name=A=B searches for A=B, Name= gives an empty term, and
    // =Meier is refused because no field name precedes the sign.
    const std::optional<SearchField> field = eq > 0 ? findSearchField(assignment.left(eq)) : std::nullopt;
    if (!field)
        return QStringLiteral("Unbekanntes Suchfeld in \"%1\" (erlaubt: %2).").arg(assignment, searchFieldNames());
    return setSearchTerm(criteria, *field, assignment.mid(eq + 1));
}

QString setSearchTerm(AddressRecord& criteria, const SearchField& field, const QString& term)
{
    const QString name = QLatin1String(field.name);
    if (!fitsAnsi(term))
        return QStringLiteral("Der Suchbegriff für %1 enthält Zeichen, die eine Adresse nicht speichern kann.")
            .arg(name);
    const QByteArray ansi = toAnsi(term);
    // One byte of the slot stays free: a size of 31 allows 30 bytes, counted after the conversion.
    const int maxLength = AddressRecord::Slots[field.field].size - 1;
    if (ansi.size() > maxLength)
        return QStringLiteral("Der Suchbegriff für %1 ist zu lang (höchstens %2 Zeichen).").arg(name).arg(maxLength);
    criteria.setField(field.field, ansi);
    return {};
}

std::optional<AddressRecord> searchCriteria(const QStringList& terms, QString& problem)
{
    AddressRecord criteria;
    for (const QString& term : terms) {
        problem = addSearchTerm(criteria, term);
        if (!problem.isEmpty())
            return std::nullopt;
    }
    return criteria;
}

} // namespace kardeno
