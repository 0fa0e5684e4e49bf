#pragma once

#include "addresswin/SubWindowController.h"

#include <cstdint>

namespace kardeno {

// The multimedia window "Multimediaerfassung": the names of the address's picture and sound files, a preview of
// the picture and the sound to listen to. The record is read again at every turn of the window's loop (after
// "?" and " &Säubern "), so that names not yet taken over are dropped then; " Ü&bernehmen " writes it with the
// link in the address.
class MultimediaController : public SubWindowController {
public:
    // The address at mainIndex is in the database's address buffer and stored.
    MultimediaController(AddressDatabase& db, SubWindowServices& services, std::int32_t mainIndex);

    QString caption() const override;
    const std::vector<GridButton>& buttons() const override { return multimediaButtons(); }
    QByteArray slotText(int slot) const override;
    FieldRegistry registry(const GridMetrics& grid) const override { return multimediaRegistry(grid); }
    std::int32_t multimediaSlot() const { return m_multimediaSlot; }

    // What the preview box shows: the picture stretched to so many columns, or the empty box.
    struct Preview {
        QString picture; // empty: the empty box
        double columns = EmptyPreviewColumns;
    };
    const Preview& preview() const { return m_preview; }

protected:
    // A changed picture name is drawn when its input ends.
    void fieldEnded(const FormEvent& event) override;
    void storeField() override;
    int slotCount() const override { return MultimediaSlotCount; }
    void enterSlot(int slot) override;
    void startTurn() override;
    void pressedInFieldLoop(int id) override;
    void redraw() override { draw(); }
    QString helpTopic() const override { return QStringLiteral("Multimedia-Formular"); }
    // Whatever the answer, the next turn reads the stored record again and drops what was not taken over.
    void clean() override { ask(ButtonSet::YesNo, Message::ConfirmClearRecord); }
    void takeOver() override;

private:
    void draw();
    QByteArray storedText(int slot) const;
    void chooseFile(int slot);
    void playSound();

    std::int32_t m_mainIndex;
    std::int32_t m_multimediaSlot;
    QByteArray m_pictureAtStart; // the picture name when the input of slot 0 began, trimmed
    Preview m_preview;
};

} // namespace kardeno
