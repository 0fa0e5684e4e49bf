#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <vector>

namespace kardeno {

// The four file kinds the import reads itself, numbered as the import dialog's format buttons.
enum class ImportFormat { Word = 0, AmiPro = 1, ProfiData = 2, DBase = 3 };

// One field that an import file declares, in file order.
struct ImportField {
    static constexpr int NameLength = 11; // longer names are cut

    QByteArray name;
    char separator = 0; // merge data: the field separator
    char type = 0;      // dBase: the type letter
    int length = 0;     // dBase: the field length in bytes
    int target = 0;     // the address field receiving it (ImportTarget), 0 = not imported
};

using ImportFields = std::vector<ImportField>;
using ImportValues = QList<QByteArray>; // one record: the values of the fields in file order
// One record as views of its values, valid until the reader reads on.
using ImportValueViews = std::vector<QByteArrayView>;

} // namespace kardeno
