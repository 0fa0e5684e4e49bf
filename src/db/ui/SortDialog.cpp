/*
 * Builds the sort dialog at fixed pixel positions, turns its buttons into SortOptions and runs the
 * sort while the dialog is still open. The constructor creates the widgets and then sets the
 * default options; startSort reads the options back, hands them to a DatabaseSorter inside the
 * modal guard and lets the result decide whether the dialog closes. Each pair of check boxes
 * behaves like two radio buttons, which keepExclusive ensures by hand.
 */
#include "db/ui/SortDialog.h"

#include "platform/Alerts.h"
#include "platform/Help.h"
#include "platform/Progress.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace kardeno {

namespace {

struct FieldButton {
    const char* caption;
    int x;
    int y;
    int width;
};

// In the order of SortField.
constexpr std::array<FieldButton, SortFieldCount> FieldButtons{{
    {"Kunden&nummer", 25, 35, 135},
    {"&Kennung", 25, 65, 135},
    {"&Anrede", 25, 95, 135},
    {"&Firma", 25, 125, 135},
    {"Na&me", 25, 155, 135},
    {"&Vorname", 25, 185, 135},
    {"&Straße", 165, 35, 85},
    {"&Plz", 165, 65, 85},
    {"&Ort", 165, 95, 85},
    {"&Telefon", 165, 125, 85},
    {"Telefa&x", 165, 155, 85},
    {"Konta&kt", 165, 185, 85},
}};

// Returns the widget with its own type, so that creating, placing and storing it fit into one
// expression. The parent passed to the widget's constructor owns it.
template <typename T> T* place(T* widget, const QString& name, int x, int y, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(x, y, width, height);
    return widget;
}

} // namespace

SortDialog::SortDialog(const QString& mainPath, ProgressSink& progress, AlertPresenter& alerts, QWidget* parent)
    : QDialog(parent), m_mainPath(mainPath), m_progress(progress), m_alerts(alerts)
{
    setWindowTitle(QStringLiteral("Datenbank sortieren"));
    setFont(QFont(QStringLiteral("Arial")));
    setFixedSize(474, 355);
    move(70, 5);

    // The group boxes are siblings of the buttons, not their parents, so all coordinates count
    // from the dialog's corner. Being created first, a box lies beneath its buttons and does not
    // take their clicks.
    place(new QGroupBox(QStringLiteral("nach was soll ich sortieren ?"), this), QStringLiteral("fieldGroup"), 10, 5,
          255, 215);
    auto* fieldGroup = new QButtonGroup(this);
    for (int i = 0; i < SortFieldCount; ++i) {
        // The index is table position, button id and SortField value at once: entry 7, "&Plz",
        // stands for SortField(7). Reordering the table alone would sort by the wrong field.
        const FieldButton& b = FieldButtons[i];
        m_fields[i] = place(new QRadioButton(QString::fromUtf8(b.caption), this),
                            QStringLiteral("field") + sortFieldName(SortField(i)), b.x, b.y, b.width, 25);
        fieldGroup->addButton(m_fields[i], i);
    }

    place(new QGroupBox(QStringLiteral("Richtung"), this), QStringLiteral("directionGroup"), 275, 5, 170, 95);
    place(new QGroupBox(QStringLiteral("Art"), this), QStringLiteral("kindGroup"), 275, 125, 170, 95);
    m_ascending =
        place(new QCheckBox(QStringLiteral("aufw&ärtz"), this), QStringLiteral("ascending"), 295, 35, 120, 25);
    m_descending =
        place(new QCheckBox(QStringLiteral("ab&wärtz"), this), QStringLiteral("descending"), 295, 65, 120, 25);
    m_asText =
        place(new QCheckBox(QStringLiteral("na&ch Buchstaben"), this), QStringLiteral("asText"), 295, 155, 140, 25);
    m_asNumbers =
        place(new QCheckBox(QStringLiteral("nach &Zahlen"), this), QStringLiteral("asNumbers"), 295, 185, 140, 25);
    // Qt emits clicked for a user's click but not for setChecked, so neither keepExclusive nor
    // setOptions sets off these handlers again.
    connect(m_ascending, &QCheckBox::clicked, this, [this] { keepExclusive(m_ascending, m_descending); });
    connect(m_descending, &QCheckBox::clicked, this, [this] { keepExclusive(m_descending, m_ascending); });
    connect(m_asText, &QCheckBox::clicked, this, [this] { keepExclusive(m_asText, m_asNumbers); });
    connect(m_asNumbers, &QCheckBox::clicked, this, [this] { keepExclusive(m_asNumbers, m_asText); });

    m_sort = place(new QPushButton(QStringLiteral("&Sortieren"), this), QStringLiteral("sortButton"), 10, 260, 125, 45);
    auto* help =
        place(new QPushButton(QStringLiteral("&Hilfe"), this), QStringLiteral("helpButton"), 165, 260, 125, 45);
    auto* close =
        place(new QPushButton(QStringLiteral("&Abbruch"), this), QStringLiteral("cancelButton"), 320, 260, 125, 45);
    m_sort->setDefault(true);
    // Push buttons in a dialog are auto-default and would take over the Enter key when focused;
    // switching that off leaves it to the sort button.
    help->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(m_sort, &QPushButton::clicked, this, &SortDialog::startSort);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Sortierung")); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Must follow the creation of all buttons, because setOptions uses their pointers without a
    // check.
    setOptions({});
    m_sort->setFocus();
}

SortOptions SortDialog::options() const
{
    SortOptions options;
    for (int i = 0; i < SortFieldCount; ++i) {
        if (m_fields[i]->isChecked())
            options.field = SortField(i);
    }
    // Only one box of each pair is read, since the other holds the opposite state.
    options.descending = m_descending->isChecked();
    options.numeric = m_asNumbers->isChecked();
    return options;
}

void SortDialog::setOptions(const SortOptions& options)
{
    // The field is used as an array index without a range check, so it must be a valid SortField.
    // The button group unchecks the previous choice.
    m_fields[int(options.field)]->setChecked(true);
    m_ascending->setChecked(!options.descending);
    m_descending->setChecked(options.descending);
    m_asText->setChecked(!options.numeric);
    m_asNumbers->setChecked(options.numeric);
}

void SortDialog::keepExclusive(QCheckBox* clicked, QCheckBox* other)
{
    other->setChecked(false);
    // Qt has already toggled the clicked box. A click on the checked "aufw&ärtz" box has just
    // cleared it, and checking it again keeps the pair from ending up with neither set.
    clicked->setChecked(true);
}

void SortDialog::startSort()
{
    const bool ran = m_guard.run([this] {
        DatabaseSorter sorter(m_mainPath, m_progress, m_alerts);
        sorter.freeBytes = freeBytes;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor restores the cursor when the lambda ends, by return or by exception, and
        // so before the result is looked at.
        struct CursorRestore {
            ~CursorRestore() { QApplication::restoreOverrideCursor(); }
        } restore;
        m_lastResult = sorter.sort(options());
    });
    // Without a completed run m_lastResult still holds the value from before, so it must not be
    // evaluated.
    if (!ran)
        return;
    switch (m_lastResult) {
    case SortResult::Sorted:
    case SortResult::EmptyDatabase:
    // An empty database and a failed replacement also close with accept(), so exec() does not tell
    // these cases apart; lastResult() does.
    case SortResult::ReplaceFailed:
        accept();
        break;
    case SortResult::NotEnoughSpace:
    case SortResult::Cancelled:
        break;
    }
}

// accept(), reject() and the close box all end here, which makes it the one place for closing the
// help page.
void SortDialog::done(int result)
{
    closeHelp();
    QDialog::done(result);
}


} // namespace kardeno
