#pragma once

#include "db/AddressRecord.h"
#include "settings/AppSettings.h"

#include <QByteArray>

#include <functional>
#include <string>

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
    // The same from the AddressRecord::Size bytes of a record, copied into the buffer the values hold already.
    void setAddress(const char* record);
    const SpecialRecord& special();
    bool specialWasRead() const { return m_specialLoaded; }

private:
    SpecialRecord m_special;
    bool m_specialLoaded = false;
};

// A field command looked at once, to be filled in many times: its keyword and suffix.
struct FieldCommand {
    enum class Suffix { None, Fix, Kom, Width, Csv };
    int keyword = -1; // in the keyword table; -1: unknown, the command stays as it stands
    Suffix suffix = Suffix::None;
    int width = 0; // Suffix::Width
    bool known() const { return keyword >= 0; }
};
// commandText holds its delimiters ("{...}" or "[...]").
FieldCommand parseFieldCommand(const QByteArray& commandText);
// Appends the value of a known field command to out, its suffix applied and, unless the returned keepBlanks is set,
// without trailing blanks. Appends nothing for an unknown one.
bool appendFieldValue(const FieldCommand& command, FieldValues& values, std::string& out);

// Replaces one field command. commandText holds its delimiters ("{...}" or "[...]"). Returns the value, or the
// command unchanged when the keyword is unknown; keepBlanks tells whether trailing blanks must stay. Besides ".FIX",
// ".KOM" and a width, the suffix ".CSV" gives the value as one field of comma-separated text (quoted where needed).
QByteArray substituteField(const QByteArray& commandText, FieldValues& values, bool& keepBlanks);

} // namespace kardeno
