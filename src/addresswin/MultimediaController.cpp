/*
 * Edits the picture and sound file names of one address in the shared buffer m_db.multimedia and
 * keeps a picture preview beside them. Each turn reads the record, draws the preview and starts
 * the input at the picture name. Typing and choosing a file change only the buffer; takeOver hands
 * the write and the link in the address to the base class. The preview is kept in m_preview, so
 * draw must run after the picture name changes.
 */
#include "addresswin/MultimediaController.h"

#include "addresswin/SubWindowServices.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

namespace kardeno {

namespace {
MultimediaRecord::Field fieldOf(int slot)
{
    return slot == PictureSlot ? MultimediaRecord::Picture : MultimediaRecord::Sound;
}
} // namespace

MultimediaController::MultimediaController(AddressDatabase& db, SubWindowServices& services, std::int32_t mainIndex)
    : SubWindowController(db, services), m_mainIndex(mainIndex)
{
    m_multimediaSlot = m_db.findMultimediaSlot(mainIndex);
    startTurn();
}

QString MultimediaController::caption() const
{
    return QStringLiteral("Multimediaerfassung   [") + QString::number(m_multimediaSlot) +
           QStringLiteral(".Datensatz]");
}

QByteArray MultimediaController::storedText(int slot) const
{
    return rTrim(m_db.multimedia.field(fieldOf(slot)));
}

QByteArray MultimediaController::slotText(int slot) const
{
    if (slot == m_slot)
        return m_input.text();
    return storedText(slot).left(MultimediaMaxChars);
}

// One turn of the window's loop: the record as the file holds it, drawn, and the input at the picture name.
void MultimediaController::startTurn()
{
    // The read must come first: draw and enterSlot both take the names from the buffer it fills.
    m_db.readMultimedia(m_multimediaSlot);
    draw();
    enterSlot(PictureSlot);
}

// What drawing the window decides: the preview of the picture named now. A picture that cannot be loaded
// beeps and leaves the empty box.
void MultimediaController::draw()
{
    // The reset comes first, so each early return leaves the empty box. A name without an existing
    // file is passed over silently; a file that fails to load or has no area beeps, and
    // previewColumns does not get an empty size.
    m_preview = Preview{};
    const QString path = existingFile(m_db.multimedia.field(MultimediaRecord::Picture));
    if (path.isEmpty())
        return;
    const std::optional<QSize> size = m_services.loadPreview(path);
    if (!size || size->isEmpty()) {
        m_services.beep();
        return;
    }
    m_preview.picture = path;
    m_preview.columns = previewColumns(size->width(), size->height());
}

void MultimediaController::enterSlot(int slot)
{
    beginInput(slot, storedText(slot), MultimediaMaxChars);
    // Kept so that fieldEnded can tell a changed name from a mere visit to the field.
    if (slot == PictureSlot)
        m_pictureAtStart = m_input.text().trimmed();
    storeField();
}

void MultimediaController::storeField()
{
    m_db.multimedia.setField(fieldOf(m_slot), m_input.text());
}

void MultimediaController::fieldEnded(const FormEvent& event)
{
    // This runs before the base class handles the event, because that may move the input to
    // another slot. Blanks at either end do not count as a change.
    if (m_slot == PictureSlot && m_input.text().trimmed() != m_pictureAtStart) {
        m_pictureAtStart = m_input.text().trimmed();
        draw();
    }
    SubWindowController::fieldEnded(event);
}

void MultimediaController::pressedInFieldLoop(int id)
{
    if (id == SubWindowControl::ChoosePicture)
        chooseFile(PictureSlot);
    else if (id == SubWindowControl::ChooseSound)
        chooseFile(SoundSlot);
    else if (id == SubWindowControl::PlaySound)
        playSound();
}

void MultimediaController::chooseFile(int slot)
{
    const QString chosen = slot == PictureSlot
                               ? m_services.chooseFile(QStringLiteral("Bild wählen"), QStringLiteral("Bilder"),
                                                       QStringLiteral("*.BMP;*.PCX;*.DIP"))
                               : m_services.chooseFile(QStringLiteral("Sounddatei wählen"),
                                                       QStringLiteral("Sound (*.WAV)"), QStringLiteral("*.WAV"));
    // An empty choice keeps the name already in the record.
    if (chosen.trimmed().isEmpty())
        return;
    // The record holds at most 45 characters of Windows-1252: a longer name would be stored cut off and
    // name another file (or none).
    if (chosen.size() > MultimediaMaxChars || !fitsAnsi(chosen)) {
        ask(ButtonSet::Cancel, Message::FileNameUnusable);
        return;
    }
    m_db.multimedia.setField(fieldOf(slot), toAnsi(chosen));
    draw();
}

void MultimediaController::playSound()
{
    // The name comes from the buffer, so a sound can be heard before it is taken over.
    const QString path = existingFile(m_db.multimedia.field(MultimediaRecord::Sound));
    if (path.isEmpty())
        return;
    m_services.setBusy(true);
    m_services.playSound(path);
    m_services.setBusy(false);
}

void MultimediaController::takeOver()
{
    // The owner is set before the write, so the stored record already names its address.
    m_db.multimedia.setOwner(m_mainIndex);
    takeOverRecord(
        m_mainIndex, [this] { return m_db.writeMultimedia(m_multimediaSlot); },
        [this] { m_db.address.setMultimediaLink(m_multimediaSlot); });
}

} // namespace kardeno
