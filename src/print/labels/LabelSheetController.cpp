#include "print/labels/LabelSheetController.h"

#include "platform/CodePage.h"
#include "platform/Text.h"
#include "print/labels/LabelLayoutFile.h"
#include "print/labels/LabelRun.h"
#include "settings/ConfigFile.h"

namespace kardeno {

LabelSheetController::LabelSheetController(AppContext& context, LabelSheetActions& actions)
    : m_context(context), m_actions(actions), m_openedWith(context.settings), m_page(actions.measureLabelPrinter())
{
    enterField(0);
}

std::vector<GridText> LabelSheetController::labels() const
{
    std::vector<GridText> list{{LabelColumn, PageSizeLine, toAnsi(pageSizeLine(m_page))}};
    for (const LabelSheetField& field : labelSheetFields())
        list.push_back({LabelColumn, double(field.line), toAnsi(QString::fromUtf8(field.label))});
    return list;
}

QByteArray LabelSheetController::slotText(int field) const
{
    if (field == m_slot)
        return m_input.text();
    return m_context.settings.labelSettings[field].left(labelSheetFields()[field].width);
}

void LabelSheetController::enterField(int field)
{
    beginInput(field, rTrim(m_context.settings.labelSettings[field]), labelSheetFields()[field].width);
}

// The input of the current field ended: its text is stored under the field's rule (a refused count keeps the
// previous text), then the loop moves on, or it ends and the dialog acts on the event.
void LabelSheetController::fieldEnded(const FormEvent& event)
{
    LabelTexts& texts = m_context.settings.labelSettings;
    if (const std::optional<QByteArray> ruled = labelInputRule(m_slot, m_input.text(), texts))
        texts[m_slot] = *ruled;
    const int last = LabelLayout::Count - 1;
    switch (event.code) {
    case FormEvent::FieldClick:
        enterField(event.id >= 0 && event.id <= last ? event.id : m_slot);
        return;
    case FormEvent::Control:
    case FormEvent::Menu:
        if (event.id >= LabelSheetControl::FirstFieldLoopId && event.id <= LabelSheetControl::LastFieldLoopId)
            enterField(m_slot < last ? m_slot + 1 : 0);
        else
            dispatch(event.id);
        return;
    case FormEvent::Redraw:
        enterField(m_slot);
        return;
    case FormEvent::Escape:
        cancel();
        return;
    default:
        enterField(movedSlot(event.code, last));
        return;
    }
}

// An event that ended the field loop. Unless the dialog closes, the loop starts again at the first field.
void LabelSheetController::dispatch(int id)
{
    switch (id) {
    case LabelSheetControl::Accept:
        accept();
        return;
    case LabelSheetControl::Cancel:
        cancel();
        return;
    case LabelSheetControl::Setup:
        m_actions.setUpLabelPrinter();
        m_page = m_actions.measureLabelPrinter();
        break;
    case LabelSheetControl::Help:
        m_actions.showHelp();
        break;
    case LabelSheetControl::Load:
        loadLayout();
        break;
    case LabelSheetControl::Save:
        saveLayout();
        break;
    case LabelSheetControl::Preview:
        preview();
        return;
    default:
        break;
    }
    enterField(0);
}

void LabelSheetController::loadLayout()
{
    const QString path = m_actions.chooseLayoutToLoad();
    if (path.trimmed().isEmpty())
        return;
    if (const std::optional<LabelFileProblem> problem = loadLabelLayoutFile(path, m_context.settings.labelSettings))
        showMessage(*m_context.alerts, ButtonSet::Ok, problem->message, {0, problem->detail, false});
}

void LabelSheetController::saveLayout()
{
    const QString path = m_actions.chooseLayoutToSave();
    if (path.trimmed().isEmpty())
        return;
    if (const std::optional<LabelFileProblem> problem = saveLabelLayoutFile(path, m_context.settings.labelSettings))
        showMessage(*m_context.alerts, ButtonSet::Ok, problem->message, {0, problem->detail, false});
}

// The layout as typed (the field just left has taken its rule), a trial sheet to print; the input goes on in the
// same field.
void LabelSheetController::preview()
{
    const LabelLayout shown = layout();
    if (const std::optional<Message> refusal = labelLayoutRefusal(shown, m_page))
        showMessage(*m_context.alerts, ButtonSet::Ok, *refusal, labelRefusalDetail(*refusal, m_page));
    else if (m_actions.showPreview(shown))
        m_actions.printSample(shown);
    enterField(m_slot);
}

void LabelSheetController::accept()
{
    m_closeRequested = true;
    m_accepted = true;
    saveSettings(m_context);
}

void LabelSheetController::cancel()
{
    m_closeRequested = true;
    discardSettingsChanges(m_context, m_openedWith);
}

} // namespace kardeno
