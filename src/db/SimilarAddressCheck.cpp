#include "db/SimilarAddressCheck.h"

#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "db/SearchScan.h"
#include "platform/Alerts.h"

#include <QFile>

#include <string_view>
#include <vector>

namespace kardeno {

namespace {

constexpr int MessageSimilarFound = 45;
constexpr int ButtonsYesNo = 2;
constexpr int AnswerYes = 1;

QByteArray fieldText(const char* record, AddressRecord::Field field)
{
    const TextSlot slot = AddressRecord::Slots[field];
    return readTextField(QByteArray::fromRawData(record, AddressRecord::Size), slot.offset, slot.size);
}

bool isBlank(const QByteArray& text)
{
    for (const char c : text)
        if (c != ' ')
            return false;
    return true;
}

// An empty term passes; a filled one must occur in the record's field.
bool termOccurs(const QByteArray& term, const QByteArray& value, bool withTabs)
{
    if (isBlank(term))
        return true;
    if (withTabs)
        return expandTabs(upperAnsi(value)).contains(expandTabs(upperAnsi(term)));
    return upperAnsi(value).contains(upperAnsi(term));
}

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

QByteArray expandTabs(const QByteArray& text)
{
    if (!text.contains('\t'))
        return text;
    QByteArray out;
    out.reserve(text.size() + 16);
    for (const char c : text) {
        if (c != '\t') {
            out.append(c);
            continue;
        }
        // The tab stands in column out.size() + 1 and fills up to the next multiple of eight.
        const qsizetype nextStop = (out.size() / 8 + 1) * 8;
        out.append(QByteArray(nextStop - out.size(), ' '));
    }
    return out;
}

bool isSimilarAddress(const char* criteriaBytes, const char* recordBytes)
{
    const QByteArray plz = fieldText(criteriaBytes, AddressRecord::Plz);
    const QByteArray street = fieldText(criteriaBytes, AddressRecord::Strasse);
    const QByteArray town = fieldText(criteriaBytes, AddressRecord::Ort);
    if (isBlank(plz) && isBlank(street) && isBlank(town))
        return false;
    return termOccurs(plz, fieldText(recordBytes, AddressRecord::Plz), false)
        && termOccurs(street, fieldText(recordBytes, AddressRecord::Strasse), true)
        && termOccurs(town, fieldText(recordBytes, AddressRecord::Ort), true);
}

int similarAddressCheck(AddressDatabase& db, std::int32_t& index, const QString& listPath,
                        AddressListChooser& chooser)
{
    if (!db.context().settings.similarAddressCheck() || !db.newSlot)
        return 0;

    BusyScope busy(chooser);
    db.searchTemplate = db.address;
    const bool newSlot = db.newSlot;
    const QByteArray criteria = db.searchTemplate.bytes;
    std::vector<std::int32_t> similar;
    forEachRecordBlock(db.context().state.databasePath, db.recordCount(),
                       [&](std::int32_t i, const char* record) {
                           if (i != index && !isFreeSlotRecord(record) && isSimilarAddress(criteria.constData(), record))
                               similar.push_back(i);
                       });
    writeCustomerList(listPath, similar);
    busy.release();

    int result = 0;
    if (!similar.empty() && db.context().alerts
        && showMessage(*db.context().alerts, ButtonsYesNo, MessageSimilarFound) == AnswerYes) {
        std::int32_t picked = index;
        if (chooser.chooseFromList(db, listPath, picked)) {
            index = picked;
            result = 1;
        }
    }

    QFile::remove(listPath);
    // The list reads records into the buffers; the form being entered comes back unchanged.
    db.address = db.searchTemplate;
    db.newSlot = newSlot;
    return result;
}

} // namespace kardeno
