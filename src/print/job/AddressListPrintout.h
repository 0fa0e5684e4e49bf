#pragma once

#include "print/job/FormJob.h"

#include <QString>

namespace kardeno {

class AddressDatabase;

// The printout of the address list: the address-list form (its form setting) expanded once, with record index
// -1, over the record indexes of the print list file ("DruckLst.TMP", first line a header), copies times.
FormJobResult printAddressList(AddressDatabase& db, const QString& listFilePath, int copies,
                               const FormJobTarget& target);

} // namespace kardeno
