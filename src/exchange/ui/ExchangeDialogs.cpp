/*
 * Builds two fixed-size dialogs by absolute pixel geometry and reduces their state to plain
 * values: a choice, a format index, an OEM flag and a separator byte. In ExchangeDialog the start
 * and database buttons go through finish(), which records the choice and accepts, while done()
 * resets the choice on any other result. The caller reads the values after exec() has returned,
 * while the dialog object still exists.
 */
#include "exchange/ui/ExchangeDialogs.h"

#include "platform/CodePage.h"
#include "platform/Help.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kardeno {
namespace {

// Returns the widget it was given, so creating, naming and placing it fit in one expression.
// Ownership stays with the parent passed to the widget's constructor.
template <typename T> T* place(T* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

// One radio button of the format group. The format becomes the button's id in the group and comes
// back from format(), so it is independent of the row: the export button at y 105 is the fourth
// but yields 2.
struct FormatButton {
    const char* caption;
    const char* name;
    int format; // the button's id minus 107
    int y;
    int height;
};

// Import: the formats in id order. Export: "ASC II mit &Komma" (id 110) is shown third and "eigene Definition"
// (id 109) fourth.
constexpr FormatButton ImportFormats[] = {
    {"&MS Word", "formatWord", 0, 30, 19},
    {"Ami&Pro", "formatAmiPro", 1, 55, 19},
    {"Profi Data", "formatProfiData", 2, 80, 19},
    {"&DBase III + IV", "formatDBase", 3, 105, 20},
};
constexpr FormatButton ExportFormats[] = {
    {"&MS Word", "formatWord", 0, 30, 19},
    {"Ami&Pro", "formatAmiPro", 1, 55, 19},
    {"ASC II mit &Komma", "formatComma", 3, 80, 19},
    {"eigene Definition", "formatOwn", 2, 105, 19},
};

QFont dialogFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

} // namespace

ExchangeDialog::ExchangeDialog(Direction direction, QWidget* parent) : QDialog(parent)
{
    const bool import = direction == Direction::Import;
    setObjectName(import ? QStringLiteral("importDialog") : QStringLiteral("exportDialog"));
    setWindowTitle(import ? QStringLiteral("Import") : QStringLiteral("Export"));
    setFont(dialogFont());
    setFixedSize(450, 320);
    move(70, 5);

    place(new QGroupBox(import ? QStringLiteral("welche Daten importieren") : QStringLiteral("welche Daten exportieren"),
                        this),
          "dataGroup", 20, 5, 180, 185);
    auto* customers = place(new QRadioButton(QStringLiteral("&Kundendatei"), this), "customerFile", 45, 30, 140, 20);
    // All radio buttons have the dialog as parent, not the group box drawn around them. The two
    // button groups keep the questions apart, so checking a format does not uncheck the data
    // choice.
    customers->setChecked(true);
    auto* dataGroup = new QButtonGroup(this);
    dataGroup->addButton(customers);

    place(new QGroupBox(QStringLiteral("welches Format"), this), "formatGroup", 240, 5, 180, 185);
    m_formats = new QButtonGroup(this);
    for (const FormatButton& b : import ? ImportFormats : ExportFormats) {
        auto* button = place(new QRadioButton(QString::fromUtf8(b.caption), this), b.name, 260, b.y, 140, b.height);
        m_formats->addButton(button, b.format);
    }
    // Both tables need an entry with format 0, since button(0) would be null without it.
    m_formats->button(0)->setChecked(true);

    QPushButton* various =
        import ? place(new QPushButton(QStringLiteral("di&verse Datenbanken"), this), "variousButton", 255, 135, 145, 40)
               : place(new QPushButton(QStringLiteral("diverse &Datenbanken"), this), "variousButton", 260, 130, 140, 45);
    m_oem = place(new QCheckBox(import ? QStringLiteral("Texte umwandeln vom OEM-Format")
                                       : QStringLiteral("Texte umwandeln ins OEM-Format"),
                                this),
                  "oemCheck", 105, 200, 230, 25);
    auto* start = place(new QPushButton(import ? QStringLiteral("&Importieren") : QStringLiteral("&Exportieren"), this),
                        "startButton", 20, 240, 120, 40);
    auto* help = place(new QPushButton(QStringLiteral("&Hilfe"), this), "helpButton", 160, 240, 120, 40);
    auto* cancel = place(new QPushButton(QStringLiteral("&Abbruch"), this), "cancelButton", 305, 240, 120, 40);
    start->setDefault(true);
    // Push buttons in a QDialog are auto-default and would take over Enter when focused. With that
    // switched off, Enter stays with the start button.
    for (QPushButton* button : {various, help, cancel})
        button->setAutoDefault(false);

    const QString helpKeyword = import ? QStringLiteral("Importieren") : QStringLiteral("Exportieren");
    connect(start, &QPushButton::clicked, this, [this] { finish(Choice::Exchange); });
    connect(various, &QPushButton::clicked, this, [this] { finish(Choice::VariousDatabases); });
    connect(help, &QPushButton::clicked, this, [helpKeyword] { showHelpTopic(helpKeyword); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    start->setFocus();
}

int ExchangeDialog::format() const
{
    // checkedId() is -1 when no button is checked, which becomes format 0.
    return std::max(0, m_formats->checkedId());
}

bool ExchangeDialog::convertOem() const
{
    return m_oem->isChecked();
}

void ExchangeDialog::finish(Choice choice)
{
    // Stored before accept(), because accept() runs done() and ends exec(), after which the caller
    // reads the choice.
    m_choice = choice;
    accept();
}

// Accepting, cancelling, Escape and closing the window all end here, so a result other than
// Accepted cannot leave an earlier choice standing.
void ExchangeDialog::done(int result)
{
    if (result != QDialog::Accepted)
        m_choice = Choice::Cancelled;
    closeHelp();
    QDialog::done(result);
}

SeparatorDialog::SeparatorDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("separatorDialog"));
    setWindowTitle(QStringLiteral("Trennzeichen"));
    setFont(dialogFont());
    setFixedSize(220, 90);
    place(new QLabel(QStringLiteral("Trennzeichen:"), this), "separatorLabel", 15, 15, 100, 25);
    m_input = place(new QLineEdit(QStringLiteral(";"), this), "separatorInput", 120, 15, 30, 25);
    m_input->setMaxLength(1);
    // With the ";" selected, the next key replaces it. Unselected, it would fill the one-character
    // limit and block typing.
    m_input->selectAll();
    auto* ok = place(new QPushButton(QStringLiteral("&OK"), this), "okButton", 70, 50, 80, 30);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_input->setFocus();
}

char SeparatorDialog::separator() const
{
    // Trimming makes a blank count as empty, so " " gives ';' while "," gives ','.
    const QByteArray typed = toAnsi(m_input->text()).trimmed();
    return typed.isEmpty() ? ';' : typed[0];
}

} // namespace kardeno
