#pragma once

#include "db/AddressRecord.h"
#include "settings/AppSettings.h"

#include <QByteArray>

#include <functional>

namespace kardeno {

// What the field commands of a form read: the loaded address with its optional records, the sender, the date
// and the page number. The special-data record is fetched only when a field asks for it.
class FieldValues {
public:
    AddressRecord address;
    MultimediaRecord multimedia;
    const SenderRecord* sender = nullptr;
    QByteArray dateText; // dd.mm.yyyy
    int pageNumber = 1;

    // Called at most once per address, the first time a special-data field is read.
    std::function<void(const AddressRecord&, SpecialRecord&)> fetchSpecial;

    void setAddress(const AddressRecord& record);
    const SpecialRecord& special();
    bool specialWasRead() const { return m_specialLoaded; }

private:
    SpecialRecord m_special;
    bool m_specialLoaded = false;
};

// Replaces one field command. commandText holds its delimiters ("{...}" or "[...]"). Returns the value, or the
// command unchanged when the keyword is unknown; keepBlanks tells whether trailing blanks must stay. Besides ".FIX",
// ".KOM" and a width, the suffix ".CSV" gives the value as one field of comma-separated text (quoted where needed).
QByteArray substituteField(const QByteArray& commandText, FieldValues& values, bool& keepBlanks);

} // namespace kardeno
