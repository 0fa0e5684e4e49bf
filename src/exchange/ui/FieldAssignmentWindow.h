#pragma once

#include "exchange/FieldAssignment.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace kardeno {

// The field-assignment window "Import": the address fields on the left ("nicht importieren" and the 24 fields),
// the import fields on the right with their first values beside the names, a default ("Vorgabe") for the
// selected address field below. Accepted with "&Importieren", rejected with "&Abbruch".
class FieldAssignmentWindow : public QDialog {
    Q_OBJECT
public:
    FieldAssignmentWindow(FieldAssignment& assignment, QWidget* parent = nullptr);

    QListWidget* addressFields() const { return m_targets; }
    QListWidget* importFields() const { return m_fields; }
    QLineEdit* defaultEdit() const { return m_default; }

    void done(int result) override; // also closes the help window

private:
    void importFieldChanged(int row);
    void targetChanged(int row);
    void assignDefault();

    FieldAssignment& m_assignment;
    QListWidget* m_targets;
    QListWidget* m_fields;
    QLineEdit* m_default;
};

} // namespace kardeno
