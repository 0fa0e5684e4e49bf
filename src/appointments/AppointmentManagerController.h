#pragma once

#include "appointments/AppointmentRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace kardeno {

struct AppContext;
class AppointmentStore;

// How the manager opens the appointment dialog (normal mode) on its open file; -1 makes a new appointment.
class AppointmentDialogOpener {
public:
    virtual ~AppointmentDialogOpener() = default;
    virtual void openAppointmentDialog(AppointmentStore& store, std::int32_t index) = 0;
};

// The rules of "Terminmanager": the list of appointments in file order with the record behind each line, the
// buttons and the alarm box. The window shows what this class holds and forwards the user's acts to it.
class AppointmentManagerController {
public:
    static constexpr int MaxLines = 101;

    // Opens the appointment file (it stays open until "B&eenden"), takes the alarm box from the settings and fills
    // the list. File failures are thrown (FileError).
    AppointmentManagerController(AppContext& context, AppointmentStore& store, AppointmentDialogOpener& dialogs);

    const QStringList& lines() const { return m_lines; }
    // The record shown in a line; -1 where there is no line.
    std::int32_t lineEntry(int line) const;
    int selectedLine() const { return m_selected; } // -1: none
    void selectLine(int line);
    bool alarmChecked() const { return m_alarmChecked; }
    void setAlarmChecked(bool checked) { m_alarmChecked = checked; }
    bool ended() const { return m_ended; }

    void newPressed();    // "&Neu"
    void editPressed();   // "&Bearbeiten": the selected line, else the first
    void deletePressed(); // "&Löschen": the selected line, else the first, after message 36
    void helpPressed();   // "&Hilfe"
    // "B&eenden": the alarm box becomes the alarm setting; the file is closed. The caller rebuilds the alarm list
    // once the window is gone.
    void endPressed();

    // Every appointment (status 0) of the file in file order, at most MaxLines: "Datum|Zeit|mit wem Info", each
    // field without blanks around it. The selected line stays selected while there is one at its place.
    void fillList();

private:
    int chosenLine() const;

    AppContext& m_context;
    AppointmentStore& m_store;
    AppointmentDialogOpener& m_dialogs;
    QStringList m_lines;
    std::array<std::int32_t, MaxLines> m_lineTable{};
    QList<AppointmentRecord> m_lineRecords; // each line's record as it was read, to delete only what was shown
    int m_selected = -1;
    bool m_alarmChecked = false;
    bool m_ended = false;
};

} // namespace kardeno
