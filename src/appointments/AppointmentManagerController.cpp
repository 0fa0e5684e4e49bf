/*
 * Builds the appointment list from the file and carries out the manager's buttons on it. Three
 * containers run in parallel: the text of a line, its record index and the record as it was read;
 * fillList rebuilds them together. New, edit and delete each end in fillList, because the file may
 * have changed. The alarm box stays in this class until endPressed puts it into the settings and
 * closes the file.
 */
#include "appointments/AppointmentManagerController.h"

#include "appointments/AlarmRule.h"
#include "appointments/AppointmentStore.h"
#include "platform/CodePage.h"
#include "platform/Help.h"
#include "settings/AppContext.h"
#include "settings/SettingIndex.h"

namespace kardeno {

AppointmentManagerController::AppointmentManagerController(AppContext& context, AppointmentStore& store,
                                                           AppointmentDialogOpener& dialogs)
    : m_context(context), m_store(store), m_dialogs(dialogs)
{
    m_store.openAppointmentFile();
    m_alarmChecked = alarmSettingOn(m_context.settings);
    m_lineTable.fill(-1);
    fillList();
}

std::int32_t AppointmentManagerController::lineEntry(int line) const
{
    return line >= 0 && line < MaxLines ? m_lineTable[std::size_t(line)] : -1;
}

void AppointmentManagerController::selectLine(int line)
{
    m_selected = line >= 0 && line < m_lines.size() ? line : -1;
}

void AppointmentManagerController::fillList()
{
    const int remembered = m_selected;
    m_lineTable.fill(-1);
    m_lines.clear();
    m_lineRecords.clear();
    const std::int32_t count = m_store.recordCount();
    for (std::int32_t i = 0; i < count && m_lines.size() < MaxLines; ++i) {
        m_store.readAppointment(i);
        const AppointmentRecord& record = m_store.appointment;
        if (!record.isAppointment())
            continue;
        const QByteArray line = record.field(AppointmentRecord::Datum).trimmed() + '|' +
                                record.field(AppointmentRecord::Zeit).trimmed() + '|' +
                                record.field(AppointmentRecord::MitWem).trimmed() + ' ' +
                                record.field(AppointmentRecord::Info).trimmed();
        // The size before the append is the number of the new line, so the table entry must be set
        // first.
        m_lineTable[std::size_t(m_lines.size())] = i;
        m_lines.append(fromAnsi(line));
        m_lineRecords.append(record);
    }
    // The loop leaves the last record read in the shared buffer; clearing it keeps that from being
    // taken for an entry.
    m_store.clearAppointment();
    selectLine(remembered);
}

int AppointmentManagerController::chosenLine() const
{
    return m_selected >= 0 ? m_selected : 0;
}

void AppointmentManagerController::newPressed()
{
    m_dialogs.openAppointmentDialog(m_store, -1);
    fillList();
}

void AppointmentManagerController::editPressed()
{
    // With an empty list, chosenLine gives 0 and lineEntry gives -1, so the dialog opens for a new
    // appointment.
    m_dialogs.openAppointmentDialog(m_store, lineEntry(chosenLine()));
    fillList();
}

void AppointmentManagerController::deletePressed()
{
    const int line = chosenLine();
    const std::int32_t entry = lineEntry(line);
    // Covers the empty list and also protects the access to m_lineRecords below.
    if (entry < 0)
        return;
    // Without an alert object nobody can confirm, so nothing is deleted. Past this test the
    // pointer may be used without another check.
    if (!m_context.alerts ||
        showMessage(*m_context.alerts, ButtonSet::YesNo, Message::ConfirmDeleteRecord) != AnswerYes)
        return;
    // Deleting means writing the cleared buffer, with status free, over the record. The records
    // behind it keep their indexes.
    m_store.clearAppointment();
    if (m_store.replaceAppointment(entry, m_lineRecords[line]) == AppointmentStore::SlotWrite::Changed) {
        MessageDetail detail;
        detail.errorText = QStringLiteral("Ich lösche ihn nicht.");
        showMessage(*m_context.alerts, ButtonSet::Ok, Message::AppointmentChanged, detail);
    }
    fillList();
}

void AppointmentManagerController::helpPressed()
{
    showHelpTopic(QStringLiteral("Terminmanager"));
}

void AppointmentManagerController::endPressed()
{
    m_context.settings.settingTexts[SettingText::AlarmOn] = m_alarmChecked ? "1" : "0";
    m_context.settings.settingTexts[SettingText::AppointmentMark] = "0";
    m_ended = true;
    closeHelp();
    m_store.close();
}

} // namespace kardeno
