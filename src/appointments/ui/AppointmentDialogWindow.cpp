/*
 * Shows a dialog controller's texts in a modal window and passes the button clicks to it. Each
 * click goes through act(), which copies the edits into the controller, runs the action and then
 * either closes the window or shows the controller's texts again. The controller decides when the
 * dialog is finished. The tables at the top tie control ids to edits and positions, and run() puts
 * the parts together for one appointment.
 */
#include "appointments/ui/AppointmentDialogWindow.h"

#include "appointments/AppointmentStore.h"
#include "appointments/ui/DesktopAddressChooser.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kardeno {
namespace {

// Ties a control id to the controller's edit and its place; building, showing and reading the line
// edits all go through this table, so a new row is handled in all three.
struct LineEditPlace {
    int id;
    AppointmentDialogController::Edit edit;
    QRect place;
};
const LineEditPlace LineEdits[] = {
    {AppointmentDialogWindow::DatumId, AppointmentDialogController::DatumEdit, QRect(90, 30, 125, 25)},
    {AppointmentDialogWindow::ZeitId, AppointmentDialogController::ZeitEdit, QRect(90, 60, 125, 25)},
    {AppointmentDialogWindow::MitWemId, AppointmentDialogController::MitWemEdit, QRect(90, 95, 330, 25)},
};

struct LabelPlace {
    const char* text;
    QRect place;
};
const LabelPlace Labels[] = {
    {"Datum:", QRect(10, 30, 75, 25)},
    {"Zeit:", QRect(10, 60, 75, 25)},
    {"mit wem:", QRect(10, 95, 75, 20)},
    {"Info:", QRect(10, 135, 75, 25)},
};

} // namespace

AppointmentDialogWindow::AppointmentDialogWindow(AppointmentDialogController& controller,
                                                 AppointmentAddressChooser& chooser, QWidget* parent)
    : QDialog(parent), m_controller(controller), m_chooser(chooser)
{
    setObjectName(QStringLiteral("appointmentDialog"));
    styleAppointmentWindow(*this, QStringLiteral("Terminbearbeitung"), 448, 350, 16);

    for (const LineEditPlace& line : LineEdits) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("control%1").arg(line.id));
        edit->setGeometry(line.place);
        m_lines.insert(line.id, edit);
    }
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("control%1").arg(InfoId));
    m_info->setGeometry(90, 130, 330, 110);
    // Tab moves on to the next control instead of entering a tab. Tabs already in the text, such
    // as the one addressChosen inserts, stay.
    m_info->setTabChangesFocus(true);
    // The labels are numbered in table order, 104 for "Datum:" to 107 for "Info:", so reordering
    // the table changes their object names.
    int labelId = 104;
    for (const LabelPlace& label : Labels) {
        auto* text = new QLabel(QString::fromUtf8(label.text), this);
        text->setObjectName(QStringLiteral("control%1").arg(labelId++));
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        text->setGeometry(label.place);
    }
    addButton(OkId, QStringLiteral("&OK"), QRect(20, 260, 110, 45));
    addButton(HelpId, QStringLiteral("&Hilfe"), QRect(170, 260, 110, 45));
    addButton(CancelId, QStringLiteral("&Abbruch"), QRect(310, 260, 110, 45));
    if (!m_controller.alarmMode())
        addButton(ChooseAddressId, QStringLiteral("Adresse &wählen"), QRect(225, 30, 195, 55));

    connect(button(OkId), &QPushButton::clicked, this, [this] { act([this] { m_controller.okPressed(); }); });
    connect(button(HelpId), &QPushButton::clicked, this, [this] { act([this] { m_controller.helpPressed(); }); });
    connect(button(CancelId), &QPushButton::clicked, this, [this] { act([this] { m_controller.cancelPressed(); }); });
    // The button is missing in alarm mode, so the pointer is tested before connecting.
    if (QPushButton* choose = button(ChooseAddressId)) {
        connect(choose, &QPushButton::clicked, this,
                [this] { act([this] { m_controller.chooseAddressPressed(m_chooser); }); });
    }
    // Must follow the creation of all edits, since it sets the texts the controller has read from
    // the record or taken from the clock.
    showTexts();
    if (m_controller.alarmMode()) {
        // Enter must not delete a reminder by accident: it acknowledges it.
        button(CancelId)->setDefault(true);
        button(CancelId)->setFocus();
    } else {
        // Date and time are already filled in for a new appointment, so typing starts at the
        // person.
        m_lines.value(MitWemId)->setFocus();
    }
}

// The button belongs to the dialog as its Qt parent and is deleted with it; m_buttons only serves
// to find it by id.
QPushButton* AppointmentDialogWindow::addButton(int id, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QStringLiteral("control%1").arg(id));
    button->setGeometry(place);
    m_buttons.insert(id, button);
    return button;
}

QLineEdit* AppointmentDialogWindow::lineEdit(int id) const
{
    return m_lines.value(id);
}

void AppointmentDialogWindow::showTexts()
{
    // Only what changed is set again, so that the caret and undo of an edit stay.
    for (const LineEditPlace& line : LineEdits) {
        QLineEdit* edit = m_lines.value(line.id);
        // In an ordinary round through act() the edits have just been copied into the controller,
        // so only texts the action itself changed differ here, for example after choosing an
        // address.
        if (edit->text() != m_controller.text(line.edit))
            edit->setText(m_controller.text(line.edit));
    }
    if (m_info->toPlainText() != m_controller.text(AppointmentDialogController::InfoEdit))
        m_info->setPlainText(m_controller.text(AppointmentDialogController::InfoEdit));
}

void AppointmentDialogWindow::takeTexts()
{
    for (const LineEditPlace& line : LineEdits)
        m_controller.setText(line.edit, m_lines.value(line.id)->text());
    // toPlainText separates lines with LF, the form in which the controller keeps its texts.
    m_controller.setText(AppointmentDialogController::InfoEdit, m_info->toPlainText());
}

void AppointmentDialogWindow::act(const std::function<void()>& action)
{
    // The texts must be taken before the action, or OK would store the old ones and showTexts
    // would then undo what the user typed.
    takeTexts();
    // When the guard returns false, the closed state is not looked at and the edits are not set
    // again.
    if (!m_guard.run(action))
        return;
    if (m_controller.closed()) {
        // Ends exec(). The result is Accepted for OK and cancel alike, so it does not tell which
        // button was used.
        done(QDialog::Accepted);
        return;
    }
    showTexts();
}

void AppointmentDialogWindow::closeEvent(QCloseEvent* event)
{
    event->ignore(); // only "&OK" and "&Abbruch" close the dialog
}

void AppointmentDialogWindow::run(AppContext& context, AppointmentStore& store, std::int32_t index, bool alarmMode,
                                  QWidget* parent)
{
    // Constructing the controller reads the record, so the store's file must be open before run()
    // is called with an existing index.
    AppointmentDialogController controller(context, store, index, alarmMode);
    DesktopAddressChooser chooser(context);
    AppointmentDialogWindow window(controller, chooser, parent);
    // The window needs the chooser in its constructor, so the chooser learns its parent only
    // afterwards.
    chooser.setParent(&window);
    window.exec();
    // Called once exec() has returned, so that an exception thrown here reaches the caller of
    // run() without passing through Qt's event loop of this dialog.
    window.rethrowFailure();
}

} // namespace kardeno
