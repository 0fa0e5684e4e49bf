/*
 * Builds the appointment manager dialog and connects its widgets to the controller. Button clicks
 * and double clicks go through act, which runs the controller call inside the modal guard and then
 * either closes the dialog or fills the list anew from the controller's lines. The controller
 * holds the selected line and the alarm setting; the widgets take their first state from it. run
 * blocks until the dialog has ended and then lets the guard throw a failure it kept.
 */
#include "appointments/ui/AppointmentManagerWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>

namespace kardeno {
namespace {

struct ButtonPlace {
    int id;
    const char* caption;
    int y;
};
// The constructor looks up each button by its id to connect it, so an id used there must have an
// entry here.
const ButtonPlace Buttons[] = {
    {AppointmentManagerWindow::NewId, "&Neu", 10},        {AppointmentManagerWindow::EditId, "&Bearbeiten", 45},
    {AppointmentManagerWindow::DeleteId, "&Löschen", 80}, {AppointmentManagerWindow::HelpId, "&Hilfe", 205},
    {AppointmentManagerWindow::EndId, "B&eenden", 245},
};

// A list line shows on one line: line breaks of Info become blanks there, and a tab moves on to the next tab stop
// (every 8 characters).
QString oneLine(QString text)
{
    // CR LF goes first so that the pair gives one blank; replaced singly it would give two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The fill depends on the length built so far: after "ab" a tab adds 6 blanks, after 8
    // characters a full 8.
    constexpr int TabStop = 8;
    QString line;
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('\t'))
            line += QString(TabStop - line.size() % TabStop, QLatin1Char(' '));
        else
            line += c;
    }
    return line;
}

} // namespace

AppointmentManagerWindow::AppointmentManagerWindow(AppointmentManagerController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("appointmentManager"));
    styleAppointmentWindow(*this, QStringLiteral("Terminmanager"), 544, 329, 12);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("control%1").arg(ListId));
    m_list->setGeometry(10, 10, 370, 200);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setUniformItemSizes(true);

    for (const ButtonPlace& place : Buttons) {
        auto* button = new QPushButton(QString::fromUtf8(place.caption), this);
        button->setObjectName(QStringLiteral("control%1").arg(place.id));
        button->setGeometry(405, place.y, 110, 30);
        m_buttons.insert(place.id, button);
    }
    m_alarmBox = new QCheckBox(QStringLiteral("&Arlarm geben bei erreichen eines Termins"), this);
    m_alarmBox->setObjectName(QStringLiteral("control%1").arg(AlarmBoxId));
    m_alarmBox->setGeometry(15, 215, 370, 25);
    m_alarmBox->setChecked(m_controller.alarmChecked());

    // A change of row goes straight to the controller and not through act, so it does not rebuild
    // the list.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_controller.selectLine(row); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { act([this] { m_controller.editPressed(); }); });
    connect(button(NewId), &QPushButton::clicked, this, [this] { act([this] { m_controller.newPressed(); }); });
    connect(button(EditId), &QPushButton::clicked, this, [this] { act([this] { m_controller.editPressed(); }); });
    connect(button(DeleteId), &QPushButton::clicked, this, [this] { act([this] { m_controller.deletePressed(); }); });
    connect(button(HelpId), &QPushButton::clicked, this, [this] { act([this] { m_controller.helpPressed(); }); });
    // The state of the alarm box reaches the controller only here, and before endPressed, so that
    // it is known when the manager ends.
    connect(button(EndId), &QPushButton::clicked, this, [this] {
        act([this] {
            m_controller.setAlarmChecked(m_alarmBox->isChecked());
            m_controller.endPressed();
        });
    });
    showList();
}

void AppointmentManagerWindow::showList()
{
    // Clearing and refilling move the current row. Without the blocker those signals would call
    // selectLine and overwrite the selection before it is read below.
    const QSignalBlocker blocker(m_list);
    const QStringList& lines = m_controller.lines();
    m_list->clear();
    for (const QString& line : lines)
        m_list->addItem(oneLine(line));
    const int selected = m_controller.selectedLine();
    m_list->setCurrentRow(selected);
    if (selected < 0)
        m_list->clearSelection();
}

void AppointmentManagerWindow::act(const std::function<void()>& action)
{
    // A false result skips both the end check and the refresh of the list.
    if (!m_guard.run(action))
        return;
    if (m_controller.ended()) {
        // done leaves exec directly. reject is overridden to do nothing and the close box is
        // ignored, so neither could end the dialog.
        done(QDialog::Accepted);
        return;
    }
    showList();
}

void AppointmentManagerWindow::closeEvent(QCloseEvent* event)
{
    event->ignore(); // only "B&eenden" ends the manager
}

void AppointmentManagerWindow::run()
{
    exec();
    m_guard.rethrow();
}

} // namespace kardeno
