#pragma once

#include "exchange/ImportField.h"
#include "exchange/ImportTargets.h"

#include <array>

namespace kardeno {

// What the field-assignment window edits: which address field (target) each import field goes to, and the
// defaults ("Vorgabe") stored into every imported address before its values. The window shows two lists, the
// address fields ("nicht importieren" and the 24 fields, index = target) and the import fields; this class
// keeps their selections and links them as the window's rules say.
class FieldAssignment {
public:
    static constexpr int SampleCount = 3; // values shown beside each import field's name

    explicit FieldAssignment(ImportFields fields = {});

    const ImportFields& fields() const { return m_fields; }
    const std::array<QByteArray, ImportTarget::DefaultCount>& defaults() const { return m_defaults; }
    bool anyTarget() const;

    // The first values of each field, as the window shows them beside the names.
    void setSamples(const std::vector<ImportValues>& records);
    QList<QByteArray> samples(int field) const;

    // Direct settings, for the batch command and tests.
    void setTarget(int field, int target);
    void setDefault(int target, const QByteArray& text);

    // The window's lists. Both start with their first item selected.
    int selectedField() const { return m_selectedField; }
    int selectedTarget() const { return m_selectedTarget; }
    // The import-field list, with the focus, moved to another field: the address-field list shows its target.
    void importFieldSelected(int field);
    // The address-field list, with the focus, moved to another target: it becomes the target of the selected
    // import field; returns the target's default for the edit field.
    QByteArray targetSelected(int target);
    // "&Vorgabe zuweisen": the selected target's default becomes text. False (the window beeps) when
    // "nicht importieren" is selected.
    bool assignDefault(const QByteArray& text);

private:
    ImportFields m_fields;
    std::vector<QList<QByteArray>> m_samples;
    std::array<QByteArray, ImportTarget::DefaultCount> m_defaults{};
    int m_selectedField = 0;
    int m_selectedTarget = 0;
};

} // namespace kardeno
