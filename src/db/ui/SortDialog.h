#pragma once

#include "db/SortDatabase.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace kardeno {

class AlertPresenter;
class ProgressSink;

// "Datenbank sortieren": the field to sort by, the direction and the kind of comparison. "&Sortieren" sorts
// the main file; the dialog closes after a finished sort and stays open after a cancel or a lack of space.
// "&Hilfe" opens the help page "Sortierung", which closes with the dialog.
class SortDialog : public QDialog {
    Q_OBJECT
public:
    SortDialog(const QString& mainPath, ProgressSink& progress, AlertPresenter& alerts, QWidget* parent = nullptr);

    SortOptions options() const;
    void setOptions(const SortOptions& options);

    // Replaces the free-space probe of the sort (tests).
    std::function<qint64(const QString& directory)> freeBytes;

    // A failure inside the sort closes the dialog; the caller rethrows it after exec() has returned.
    void rethrowFailure() { m_guard.rethrow(); }
    SortResult lastResult() const { return m_lastResult; }

protected:
    void done(int result) override;

private:
    void startSort();
    static void keepExclusive(QCheckBox* clicked, QCheckBox* other);

    QString m_mainPath;
    ProgressSink& m_progress;
    AlertPresenter& m_alerts;
    std::array<QRadioButton*, SortFieldCount> m_fields{};
    QCheckBox* m_ascending = nullptr;
    QCheckBox* m_descending = nullptr;
    QCheckBox* m_asText = nullptr;
    QCheckBox* m_asNumbers = nullptr;
    QPushButton* m_sort = nullptr;
    ModalGuard m_guard{*this};
    SortResult m_lastResult = SortResult::Cancelled;
};

} // namespace kardeno
