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
    const std::vector<SubWindowButton>& buttons() const override { return multimediaButtons(); }
    QByteArray slotText(int slot) const override;
    std::int32_t multimediaSlot() const { return m_multimediaSlot; }

    // What the preview box shows: the picture stretched to so many columns, or the empty box.
    struct Preview {
        QString picture; // empty: the empty box
        double columns = EmptyPreviewColumns;
    };
    const Preview& preview() const { return m_preview; }

protected:
    void fieldEnded(const FormEvent& event) override;
    void storeField() override;

private:
    void startTurn();
    void draw();
    void enterSlot(int slot);
    QByteArray storedText(int slot) const;
    void dispatch(const FormEvent& event);
    void chooseFile(int slot);
    void playSound();
    void takeOver();

    std::int32_t m_mainIndex;
    std::int32_t m_multimediaSlot;
    QByteArray m_pictureAtStart; // the picture name when the input of slot 0 began, trimmed
    Preview m_preview;
};

} // namespace kardeno
