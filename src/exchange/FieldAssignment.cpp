/*
 * Keeps the target of each import field, the default text of each target and the selection in both
 * lists. Selecting an import field moves the target selection along with it, while selecting a
 * target writes it into the selected field. Indexes out of range are ignored.
 */
#include "exchange/FieldAssignment.h"

namespace kardeno {

// The samples are sized from m_fields, not from the moved parameter, which relies on m_fields
// being declared first.
FieldAssignment::FieldAssignment(ImportFields fields) : m_fields(std::move(fields)), m_samples(m_fields.size()) {}

bool FieldAssignment::anyTarget() const
{
    for (const ImportField& field : m_fields) {
        if (field.target != ImportTarget::None)
            return true;
    }
    return false;
}

void FieldAssignment::setSamples(const std::vector<ImportValues>& records)
{
    m_samples.assign(m_fields.size(), {});
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        // Blank values are skipped, so a field with "", "Bonn", " ", "Ulm" shows Bonn and Ulm, and
        // samples side by side may come from different records.
        for (const ImportValues& record : records) {
            if (m_samples[i].size() >= SampleCount)
                break;
            const QByteArray value = qsizetype(i) < record.size() ? record[qsizetype(i)].trimmed() : QByteArray();
            if (!value.isEmpty())
                m_samples[i].append(value);
        }
    }
}

QList<QByteArray> FieldAssignment::samples(int field) const
{
    if (field < 0 || field >= int(m_samples.size()))
        return {};
    return m_samples[std::size_t(field)];
}

void FieldAssignment::setTarget(int field, int target)
{
    if (field >= 0 && field < int(m_fields.size()) && target >= 0 && target < ImportTarget::Count)
        m_fields[std::size_t(field)].target = target;
}

void FieldAssignment::setDefault(int target, const QByteArray& text)
{
    // Unlike setTarget, this refuses None, since a field that is not imported has no default.
    if (target > ImportTarget::None && target < ImportTarget::Count)
        m_defaults[std::size_t(target)] = text;
}

void FieldAssignment::importFieldSelected(int field)
{
    if (field < 0 || field >= int(m_fields.size()))
        return;
    m_selectedField = field;
    m_selectedTarget = m_fields[std::size_t(field)].target;
}

QByteArray FieldAssignment::targetSelected(int target)
{
    if (target < 0 || target >= ImportTarget::Count)
        return {};
    m_selectedTarget = target;
    // With no import fields this changes nothing, yet the target stays selected for assignDefault.
    setTarget(m_selectedField, target);
    return m_defaults[std::size_t(target)];
}

bool FieldAssignment::assignDefault(const QByteArray& text)
{
    if (m_selectedTarget == ImportTarget::None)
        return false;
    m_defaults[std::size_t(m_selectedTarget)] = text;
    return true;
}

} // namespace kardeno
