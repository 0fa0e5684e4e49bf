#pragma once

#include "gridform/FieldInput.h"
#include "print/LabelLayoutRules.h"
#include "print/LabelSheet.h"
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

// The rules of "Aufkleberdruck": the field loop over the eleven label settings with their input rules, and what
// the buttons do. The window draws what this class holds and forwards the user's acts. "Aus&wahl" saves every
// setting (a failure to write is thrown as FileError); "&Abbruch", Esc and the close box read them again. "&Vorschau"
// shows a sheet of the layout as typed; its "&Drucken" prints that sheet, and the dialog stays open.
class LabelSheetController {
public:
    LabelSheetController(AppContext& context, LabelSheetActions& actions);

    // The user's acts.
    void keyPressed(const KeyPress& press);
    void controlPressed(int id);
    void fieldClicked(int registryNumber);
    void caretClicked(int column);
    void closeBoxPressed();

    // What the window shows.
    QByteArray fieldText(int field) const; // the edited text for the current field
    int currentField() const { return m_field; }
    int caret() const { return m_input.caret(); }
    PageSize pageSize() const { return m_page; }
    LabelLayout layout() const { return LabelLayout::fromSettings(m_context.settings.labelSettings); }
    bool closeRequested() const { return m_closeRequested; }
    bool accepted() const { return m_accepted; }

private:
    void enterField(int field);
    void fieldEnded(const FormEvent& event);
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
    FieldInput m_input;
    int m_field = 0;
    bool m_closeRequested = false;
    bool m_accepted = false;
};

} // namespace kardeno
