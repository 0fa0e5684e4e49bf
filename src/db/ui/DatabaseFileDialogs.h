#pragma once

#include "db/DatabaseCommands.h"

class QWidget;

namespace kardeno {

// The open and save dialogs of the database commands, as Qt file dialogs.
class DatabaseFileDialogs : public DatabaseFileChooser {
public:
    explicit DatabaseFileDialogs(QWidget* parent) : m_parent(parent) {}
    QString chooseDatabaseToOpen() override;
    QString chooseDatabaseToSave(const QString& title) override;

private:
    QWidget* m_parent;
};

} // namespace kardeno
