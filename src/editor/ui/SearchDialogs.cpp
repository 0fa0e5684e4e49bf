/*
 * Builds the editor's find and replace dialogs on one common base and connects them to their
 * search sessions. The base creates the fields, options and shared buttons; each derived dialog
 * puts the buttons into the row in its own order and decides what searching does. request() turns
 * the input into a search request for the session. run() shows the dialog, closes the help it
 * opened and then lets the session finish, so that the final selection is set after the dialog has
 * closed.
 */
#include "editor/ui/SearchDialogs.h"

#include "app/ConstantTables.h"
#include "app/Drawing.h"
#include "platform/Beep.h"
#include "platform/CodePage.h"
#include "platform/Help.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kardeno {
namespace {

QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Buttons in a dialog are auto-default otherwise, and the one with the focus would take Enter
    // instead of the default button.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMinimumWidth(260);
    return field;
}

QLabel* makeLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

} // namespace

SearchDialog::SearchDialog(const QString& title, const QByteArray& lastSearchText, bool withReplaceField,
                           const QString& helpKeyword, QWidget* parent)
    : QDialog(parent), m_helpKeyword(helpKeyword)
{
    setWindowTitle(title);
    QFont dialogFont(QStringLiteral("Liberation Serif")); // stands in for "Roman"
    dialogFont.setPointSizeF(font().pointSizeF());
    setFont(dialogFont);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toColor(ColourPalette[1]));
    setPalette(pal);

    auto* grid = new QGridLayout(this);
    m_searchField = makeField(QStringLiteral("searchField"), this);
    m_searchField->setText(fromAnsi(lastSearchText));
    // Selected, so that typing replaces the remembered text.
    m_searchField->selectAll();
    grid->addWidget(makeLabel(QStringLiteral("Suchen nach :"), m_searchField, this), 0, 0);
    grid->addWidget(m_searchField, 0, 1, 1, 2);
    // Counts the grid rows: the options go into row 1 and the buttons into row 2, or into rows 2
    // and 3 with the replace field.
    int row = 1;
    if (withReplaceField) {
        m_replaceField = makeField(QStringLiteral("replaceField"), this);
        grid->addWidget(makeLabel(QStringLiteral("Ersetzen durch :"), m_replaceField, this), row, 0);
        grid->addWidget(m_replaceField, row, 1, 1, 2);
        ++row;
    }

    m_matchCase = new QCheckBox(QStringLiteral("&Groß / Kleinschreibung"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    grid->addWidget(m_matchCase, row, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    auto* direction = new QGroupBox(QStringLiteral("Suchrichtung"), this);
    direction->setObjectName(QStringLiteral("directionGroup"));
    auto* directionLayout = new QVBoxLayout(direction);
    m_upward = new QRadioButton(QStringLiteral("&Aufwärts"), direction);
    m_upward->setObjectName(QStringLiteral("upward"));
    m_downward = new QRadioButton(QStringLiteral("&Abwärts"), direction);
    m_downward->setObjectName(QStringLiteral("downward"));
    m_downward->setChecked(true);
    directionLayout->addWidget(m_upward);
    directionLayout->addWidget(m_downward);
    grid->addWidget(direction, row, 2);
    ++row;

    // The row stays empty here; the derived constructors fill it, because the replace dialog puts
    // its own button second.
    m_buttonRow = new QHBoxLayout;
    grid->addLayout(m_buttonRow, row, 0, 1, 3);
    m_search = makeButton(QStringLiteral("&Suchen"), QStringLiteral("searchButton"), this);
    m_help = makeButton(QStringLiteral("&Hilfe"), QStringLiteral("helpButton"), this);
    m_cancel = makeButton(QStringLiteral("&Abbruch"), QStringLiteral("cancelButton"), this);
    connect(m_help, &QPushButton::clicked, this, [this] {
        // Remembered so that closeOwnHelp() leaves help alone that this dialog did not open.
        m_helpOpened = true;
        showHelpTopic(m_helpKeyword);
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_searchField->setFocus();
}

void SearchDialog::addButton(QPushButton* button)
{
    m_buttonRow->addWidget(button);
}

SearchRequest SearchDialog::request() const
{
    SearchRequest request;
    // The text area is searched as Windows-1252 bytes, so the search text has to be converted too.
    request.text = toAnsi(m_searchField->text());
    request.direction = m_downward->isChecked() ? SearchDirection::Forward : SearchDirection::Backward;
    request.matchCase = m_matchCase->isChecked();
    return request;
}

void SearchDialog::closeOwnHelp()
{
    if (m_helpOpened)
        closeHelp();
    m_helpOpened = false;
}

// m_session takes its search bounds from the selection at this moment, so a dialog object is meant
// for one run.
FindDialog::FindDialog(EditorTextArea& area, EditorMemory& memory, QWidget* parent)
    : SearchDialog(QStringLiteral("Suchen"), memory.lastSearchText, false, QStringLiteral("Dia_Suchen"), parent),
      m_session(area, memory)
{
    setObjectName(QStringLiteral("findDialog"));
    searchButton()->setDefault(true);
    for (QPushButton* button : {searchButton(), helpButton(), cancelButton()})
        addButton(button);
    connect(searchButton(), &QPushButton::clicked, this, [this] {
        // The dialog closes whether or not something was found; a hit waits in the session until
        // finish().
        m_session.search(request());
        accept();
    });
}

void FindDialog::run()
{
    exec();
    closeOwnHelp();
    // After cancelling, the session holds no hit, and the selection stays as it was.
    m_session.finish();
}

ReplaceDialog::ReplaceDialog(EditorTextArea& area, EditorMemory& memory, QWidget* parent)
    : SearchDialog(QStringLiteral("Ersetzen"), memory.lastSearchText, true, QStringLiteral("Dia_Ersetzen"), parent),
      m_session(area, memory)
{
    setObjectName(QStringLiteral("replaceDialog"));
    m_replace = makeButton(QStringLiteral("&Ersetzen"), QStringLiteral("replaceButton"), this);
    m_replace->setDefault(true);
    for (QPushButton* button : {searchButton(), m_replace, helpButton(), cancelButton()})
        addButton(button);
    // The dialog stays open for the next search. A miss leaves the selection as it was, but
    // replace() then has no occurrence to work on.
    connect(searchButton(), &QPushButton::clicked, this, [this] { m_session.search(request()); });
    connect(m_replace, &QPushButton::clicked, this, [this] {
        // An empty field deletes the occurrence. A second click without a new search only beeps.
        if (!m_session.replace(toAnsi(m_replaceField->text())))
            defaultBeep();
    });
}

void ReplaceDialog::run()
{
    exec();
    closeOwnHelp();
    m_session.finish();
}

} // namespace kardeno
