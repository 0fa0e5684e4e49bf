/*
 * Runs the question about similar addresses from scan to cleanup. The entered form is parked in
 * db.searchTemplate, the hits of the scan go into the list file, and a Yes to the message lets the
 * chooser show them. The form and db.newSlot are put back whatever was answered.
 */
#include "addresswin/SimilarAddressQuestion.h"

#include "db/AddressDatabase.h"
#include "db/SearchScan.h"
#include "db/SimilarAddressCheck.h"
#include "platform/Alerts.h"

#include <QFile>

#include <vector>

namespace kardeno {
namespace {

// Keeps the chooser busy while it lives, so a scan that throws still ends the busy state. After an
// early release(), m_busy stops the destructor from ending it twice.
class BusyScope {
public:
    explicit BusyScope(AddressListChooser& chooser) : m_chooser(chooser) { m_chooser.setBusy(true); }
    ~BusyScope() { release(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    void release()
    {
        if (m_busy)
            m_chooser.setBusy(false);
        m_busy = false;
    }

private:
    AddressListChooser& m_chooser;
    bool m_busy = true;
};

} // namespace

int similarAddressCheck(AddressDatabase& db, std::int32_t& index, const QString& listPath,
                        AddressListChooser& chooser)
{
    if (!db.context().settings.similarAddressCheck() || !db.newSlot)
        return 0;

    BusyScope busy(chooser);
    // The second address buffer keeps the form being entered while the list reads records into the first.
    db.searchTemplate = db.address;
    const bool newSlot = db.newSlot;
    const std::vector<std::int32_t> similar = findSimilarAddresses(db, db.searchTemplate, index);
    writeCustomerList(listPath, similar);
    busy.release();

    int result = 0;
    // Without hits the chooser must stay closed, because runAddressList() takes an empty list file
    // to mean every record.
    if (!similar.empty() && db.context().alerts
        && showMessage(*db.context().alerts, ButtonSet::YesNo, Message::SimilarFound) == AnswerYes) {
        // A copy, so index changes only after a pick.
        std::int32_t picked = index;
        if (chooser.chooseFromList(db, listPath, picked)) {
            index = picked;
            result = 1;
        }
    }

    QFile::remove(listPath);
    db.address = db.searchTemplate;
    db.newSlot = newSlot;
    return result;
}

} // namespace kardeno
