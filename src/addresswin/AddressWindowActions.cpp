#include "addresswin/AddressWindowController.h"

#include "addresswin/AddressPrintHooks.h"
#include "addresswin/AddressWindowServices.h"
#include "addresswin/SimilarAddressQuestion.h"
#include "addresswin/SubWindowServices.h"
#include "db/AddressDatabase.h"
#include "db/SearchScan.h"
#include "platform/CodePage.h"
#include "print/job/FormPrintCommands.h"

#include <QFileInfo>

// The actions of the address window's buttons and menu items that do more than move.
namespace kardeno {

void AddressWindowController::mainAction()
{
    switch (m_options.mode) {
    case AddressWindowMode::Edit: {
        const QString listPath = customerListPath(m_db.context().state);
        if (similarAddressCheck(m_db, m_currentIndex, listPath, m_services) == 0) {
            if (m_db.writeAddress(m_currentIndex) == StoreResult::WriteFailed)
                return; // the typed address stays in the form, so that nothing is lost
            m_currentIndex = m_db.findFreeAddress();
        }
        reload();
        return;
    }
    case AddressWindowMode::Select:
        if (m_db.writeAddress(m_currentIndex) == StoreResult::Stored) {
            m_selectedAddressIndex = m_currentIndex;
            m_closeRequested = true;
        }
        return;
    case AddressWindowMode::Print:
        print(m_options.callerArg, m_options.formFile, false);
        return;
    case AddressWindowMode::LabelPrint:
        print(m_options.callerArg, m_options.formFile, true);
        return;
    case AddressWindowMode::Export:
        if (m_hooks)
            m_hooks->writeExportList(m_db, m_currentIndex);
        m_closeRequested = true;
        return;
    }
}

// An empty form path goes through the printout too: like any missing form it beeps for each address, so that no
// print entry of the window does nothing.
void AddressWindowController::print(int printerSlot, const QString& formFile, bool labelMode)
{
    if (!m_hooks)
        return;
    m_hooks->printAddressRange(*this, printerSlot, formFile, labelMode);
    reload();
}

void AddressWindowController::printFromMenu(int index)
{
    const AppSettings& settings = m_db.context().settings;
    const auto printWith = [&](const PrintCommand& command) {
        print(command.slot, formOf(settings, *command.form), false);
    };
    switch (index) {
    case MenuItem::ParcelLabel:
        printWith(PrintCommands::ParcelLabel);
        return;
    case MenuItem::ParcelCard:
        printWith(PrintCommands::ParcelCard);
        return;
    case MenuItem::LetterA4:
        printWith(PrintCommands::LetterA4);
        return;
    case MenuItem::LetterA5:
        printWith(PrintCommands::LetterA5);
        return;
    case MenuItem::LetterDl:
        printWith(PrintCommands::LetterDl);
        return;
    case MenuItem::OwnForm:
        if (m_hooks) {
            const QString chosen = m_hooks->chooseFormFile();
            if (!chosen.trimmed().isEmpty())
                print(PrintCommands::OwnForm.slot, chosen, false);
        }
        return;
    default:
        return;
    }
}

// The accept command of the window, for a printout: the similar-address check, then the form is stored; the
// window stays on its address (or on the similar one the user picked).
void AddressWindowController::acceptDisplayed()
{
    const QString listPath = customerListPath(m_db.context().state);
    if (similarAddressCheck(m_db, m_currentIndex, listPath, m_services) == 0) {
        m_db.writeAddress(m_currentIndex);
    } else {
        reload();
        startTurn();
    }
}

// A copy: the form itself keeps its number, which a printout of another range may still store with it.
AddressRecord AddressWindowController::searchValues() const
{
    AddressRecord values = m_db.address;
    if (showsOwnNumber())
        values.setField(AddressRecord::Kundennummer, QByteArray());
    return values;
}

// A new form shows the number it would be stored under. Nobody typed it, so it is no search term: taken as one,
// no search from a new form could ever find an address.
bool AddressWindowController::showsOwnNumber() const
{
    return m_db.newSlot && m_db.context().settings.automaticNumbering() &&
           m_db.address.trimmed(AddressRecord::Kundennummer) == customerNumberOf(m_currentIndex);
}

void AddressWindowController::dropOwnNumberAsSearchTerm()
{
    if (showsOwnNumber())
        m_db.address.setField(AddressRecord::Kundennummer, QByteArray());
}

void AddressWindowController::showAddress(std::int32_t index)
{
    m_currentIndex = index;
    reload();
    startTurn();
    if (m_displayChanged)
        m_displayChanged();
}

void AddressWindowController::search()
{
    dropOwnNumberAsSearchTerm();
    m_services.setBusy(true);
    SearchScanResult result;
    const QString listPath = customerListPath(m_db.context().state);
    try {
        result = runSearchScan(m_db, listPath);
    } catch (...) {
        m_services.setBusy(false);
        throw;
    }
    m_services.setBusy(false);
    if (result.hitCount == 0) {
        m_services.beep();
    } else if (result.hitCount == 1) {
        m_currentIndex = result.firstHit;
    } else {
        std::int32_t picked = m_currentIndex;
        if (m_services.chooseFromList(m_db, listPath, picked) && picked >= 0)
            m_currentIndex = picked;
    }
    reload();
}

void AddressWindowController::copyRecord()
{
    m_db.openSpecialFile();
    if (ask(ButtonSet::YesNo, Message::ConfirmCopyRecord) != AnswerYes)
        return;
    const StoreResult stored = m_db.writeAddress(m_currentIndex);
    if (stored == StoreResult::Refused)
        ask(ButtonSet::Cancel, Message::StoreFirst);
    if (stored != StoreResult::Stored)
        return;
    m_currentIndex = m_db.copyAddress(m_currentIndex);
    reload();
}

void AddressWindowController::cleanRecord()
{
    if (ask(ButtonSet::YesNo, Message::ConfirmClearRecord) != AnswerYes)
        return;
    m_db.clearAddress();
    m_db.address.setField(AddressRecord::Kundennummer, customerNumberOf(m_currentIndex));
}

void AddressWindowController::deleteRecord()
{
    if (ask(ButtonSet::YesNo, Message::ConfirmDeleteCustomer) != AnswerYes)
        return;
    if (m_currentIndex < m_db.recordCount())
        m_db.deleteAddress(m_currentIndex);
    m_currentIndex = m_db.findFreeAddress();
    reload();
}

void AddressWindowController::playSound()
{
    m_db.readMultimedia(m_db.findMultimediaSlot(m_currentIndex));
    const QString path = existingFile(m_db.multimedia.field(MultimediaRecord::Sound));
    if (path.isEmpty())
        return;
    m_services.setBusy(true);
    m_services.playSound(path);
    m_services.setBusy(false);
}

void AddressWindowController::showPicture()
{
    m_db.readMultimedia(m_db.findMultimediaSlot(m_currentIndex));
    const QString path = existingFile(m_db.multimedia.field(MultimediaRecord::Picture));
    if (path.isEmpty())
        return;
    if (!m_services.showPicture(path))
        m_services.beep();
}

void AddressWindowController::openSubWindow(bool special)
{
    const StoreResult stored = m_db.writeAddress(m_currentIndex);
    // Message 39 belongs to the special-data button; the multimedia button just does nothing.
    if (stored == StoreResult::Refused && special)
        ask(ButtonSet::Cancel, Message::StoreFirst);
    if (stored != StoreResult::Stored)
        return;
    if (special)
        m_services.openSpecialWindow(m_db, m_currentIndex);
    else
        m_services.openMultimediaWindow(m_db, m_currentIndex);
}

} // namespace kardeno
