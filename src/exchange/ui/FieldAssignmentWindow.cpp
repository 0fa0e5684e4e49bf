/*
 * Lets the user pair import fields with address fields, while the pairing itself lives in the
 * FieldAssignment held by reference, which must outlive the window. Choosing an import field
 * reports its row and moves the address list to the target the assignment names. Choosing an
 * address field reports that row and shows the default text returned for it. Each handler acts
 * only while its own list has the focus, so a selection moved by the program is not taken for the
 * user's choice. Changes reach the assignment at once, not when the window is accepted.
 */
#include "exchange/ui/FieldAssignmentWindow.h"

#include "app/MenuTables.h"
#include "platform/Beep.h"
#include "platform/CodePage.h"
#include "platform/Help.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace kardeno {
namespace {

// Item data role under which the constructor stores the sample text and the delegate finds it
// again.
constexpr int SamplesRole = Qt::UserRole + 1;

template <typename T> T* place(T* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

// Draws an import field's name as usual and its first values after it, in a quieter colour.
class SampleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString samples = index.data(SamplesRole).toString();
        if (samples.isEmpty())
            return;
        const QFontMetrics metrics(option.font);
        const int gap = metrics.horizontalAdvance(QLatin1Char(' ')) * 2;
        // The samples start behind the name. In an item 140 wide with a name of 60 and blanks of
        // 4, the left edge moves by 4 + 60 + 8 = 72 and the right by 2, which leaves 66 pixels.
        QRect rect = option.rect.adjusted(4 + metrics.horizontalAdvance(index.data().toString()) + gap, 0, -2, 0);
        // A long name leaves no room, and then only the name is shown.
        if (rect.width() <= 0)
            return;
        const bool selected = option.state & QStyle::State_Selected;
        QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // An alpha of 150 out of 255 lets the background through, so the text is paler on normal
        // and selected rows alike.
        colour.setAlpha(150);
        // The view paints its items with one painter, so the pen must be restored before the next
        // item.
        painter->save();
        painter->setPen(colour);
        painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft,
                          metrics.elidedText(samples, Qt::ElideRight, rect.width()));
        painter->restore();
    }
};

QString samplesText(const QList<QByteArray>& samples)
{
    QStringList texts;
    for (const QByteArray& sample : samples) {
        // A quoted value of merge data may hold line breaks; the list shows one line per field.
        QString text = fromAnsi(sample);
        // The pair goes first, so that "a\r\nb" becomes "a b" with one blank; replacing the single
        // characters first would give two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        texts << text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    return texts.join(QStringLiteral(", "));
}

} // namespace

FieldAssignmentWindow::FieldAssignmentWindow(FieldAssignment& assignment, QWidget* parent)
    : QDialog(parent), m_assignment(assignment)
{
    setObjectName(QStringLiteral("fieldAssignmentWindow"));
    setWindowTitle(QStringLiteral("Import"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    setFixedSize(381, 411);
    move(70, 5);

    place(new QGroupBox(QStringLiteral("ZEK-Kardeno Daten"), this), "addressGroup", 10, 5, 170, 275);
    m_targets = place(new QListWidget(this), "addressFields", 20, 30, 150, 245);
    // This entry takes row 0, so the first address field is row 1. Rows go to and from the
    // assignment in this numbering, without conversion.
    m_targets->addItem(QStringLiteral("nicht importieren"));
    m_targets->addItems(fieldNameList());

    place(new QGroupBox(QStringLiteral("Import-Daten"), this), "importGroup", 185, 5, 170, 275);
    m_fields = place(new QListWidget(this), "importFields", 195, 30, 150, 240);
    // A view does not own its delegate; the list as parent deletes it.
    m_fields->setItemDelegate(new SampleDelegate(m_fields));
    for (int i = 0; i < int(assignment.fields().size()); ++i) {
        auto* item = new QListWidgetItem(fromAnsi(assignment.fields()[std::size_t(i)].name), m_fields);
        const QString samples = samplesText(assignment.samples(i));
        item->setData(SamplesRole, samples);
        // The tooltip holds the full samples, which the list may cut short with an ellipsis.
        item->setToolTip(samples);
    }

    auto* assign = place(new QPushButton(QStringLiteral("&Vorgabe zuweisen"), this), "assignDefault", 5, 285, 150, 25);
    m_default = place(new QLineEdit(this), "defaultValue", 160, 285, 200, 25);
    auto* start = place(new QPushButton(QStringLiteral("&Importieren"), this), "startButton", 15, 340, 100, 30);
    auto* help = place(new QPushButton(QStringLiteral("&Hilfe"), this), "helpButton", 140, 340, 90, 30);
    auto* cancel = place(new QPushButton(QStringLiteral("&Abbruch"), this), "cancelButton", 245, 340, 100, 30);
    for (QPushButton* button : {assign, start, help, cancel})
        button->setAutoDefault(false);

    // Selected before the signals are connected, so these first rows do not reach the assignment.
    m_targets->setCurrentRow(0);
    if (m_fields->count() > 0)
        m_fields->setCurrentRow(0);
    connect(m_fields, &QListWidget::currentRowChanged, this, &FieldAssignmentWindow::importFieldChanged);
    connect(m_targets, &QListWidget::currentRowChanged, this, &FieldAssignmentWindow::targetChanged);
    connect(assign, &QPushButton::clicked, this, &FieldAssignmentWindow::assignDefault);
    connect(start, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Importzuordnungsfenster")); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_fields->setFocus();
}

void FieldAssignmentWindow::importFieldChanged(int row)
{
    // The row is -1 when the list has no current item.
    if (!m_fields->hasFocus() || row < 0)
        return;
    m_assignment.importFieldSelected(row);
    // This fires targetChanged(), which returns at once because the focus is still in the import
    // list. The default input therefore keeps its text.
    m_targets->setCurrentRow(m_assignment.selectedTarget());
}

void FieldAssignmentWindow::targetChanged(int row)
{
    if (!m_targets->hasFocus() || row < 0)
        return;
    // Replaces whatever was typed in the input, so a default counts only once it has been assigned
    // with the button.
    m_default->setText(fromAnsi(m_assignment.targetSelected(row)));
}

void FieldAssignmentWindow::assignDefault()
{
    // The assignment decides whether the text is accepted; a refusal only beeps and leaves the
    // input as it is.
    if (!m_assignment.assignDefault(toAnsi(m_default->text())))
        defaultBeep();
    // Clicking the button or typing took the focus away. targetChanged() needs it back in the list
    // to react to the next arrow key.
    m_targets->setFocus();
}

void FieldAssignmentWindow::done(int result)
{
    closeHelp();
    QDialog::done(result);
}

} // namespace kardeno
