#pragma once

#include "gridform/GridFormController.h"
#include "print/labels/LabelLayoutRules.h"
#include "print/labels/LabelSheetForm.h"
#include "print/render/LabelSheet.h"
#include "settings/AppContext.h"

#include <QString>

namespace kardeno {

// What "Aufkleberdruck" asks of the desktop.
class LabelSheetActions {
public:
    virtual ~LabelSheetActions() = default;
    virtual void beep() = 0;
    // "Aufkleberdatei wählen" to open or to save; an empty text when the user chose nothing.
    virtual QString chooseLayoutToLoad() = 0;
    virtual QString chooseLayoutToSave() = 0;
    // The print-setup dialog on the label printer's slot (it may change the slot's printer or paper).
    virtual void setUpLabelPrinter() = 0;
    // The page of the label printer in whole millimetres, as a job on it would measure it.
    virtual PageSize measureLabelPrinter() = 0;
    virtual void showHelp() = 0;
    // "&Vorschau": a sheet of the layout filled with the first addresses; true when the user chose to print it.
    virtual bool showPreview(const LabelLayout& layout) = 0;
    // Prints that sheet on the label printer.
    virtual void printSample(const LabelLayout& layout) = 0;
};

// The rules of "Aufkleberdruck": the field loop over the eleven label settings (the slots, numbered as the
// settings) with their input rules, and what the buttons do. The window draws what this class holds and forwards
// the user's acts. "Aus&wahl" saves every setting (a failure to write is thrown as FileError); "&Abbruch", Esc and
// the close box read them again. "&Vorschau" shows a sheet of the layout as typed; its "&Drucken" prints that
// sheet, and the dialog stays open. The buttons take Alt + letter themselves.
class LabelSheetController : public GridFormController {
public:
    LabelSheetController(AppContext& context, LabelSheetActions& actions);

    // What the window shows.
    QString caption() const override { return QStringLiteral("Aufkleberdruck"); }
    // The page size of the label printer and the labels of the fields.
    std::vector<GridText> labels() const override;
    QByteArray slotText(int field) const override;
    FieldRegistry registry(const GridMetrics& grid) const override { return labelSheetRegistry(grid); }
    std::vector<QRect> inputFrames(const GridMetrics& grid) const override { return labelSheetFrames(grid); }
    bool pressesControlsOnAlt() const override { return false; }
    PageSize pageSize() const { return m_page; }
    LabelLayout layout() const { return LabelLayout::fromSettings(m_context.settings.labelSettings); }
    bool accepted() const { return m_accepted; }

protected:
    void fieldEnded(const FormEvent& event) override;
    std::optional<int> mnemonicControl(char) const override { return std::nullopt; }
    void beep() override { m_actions.beep(); }

private:
    void enterField(int field);
    void dispatch(int id);
    void loadLayout();
    void saveLayout();
    void preview();
    void accept();
    void cancel();

    AppContext& m_context;
    LabelSheetActions& m_actions;
    AppSettings m_openedWith; // put back on cancel when there is no configuration file to read again
    PageSize m_page;
    bool m_accepted = false;
};

} // namespace kardeno
