#include "print/job/AddressListPrintout.h"

#include "db/AddressDatabase.h"
#include "print/job/FormPrintCommands.h"

namespace kardeno {

FormJobResult printAddressList(AddressDatabase& db, const QString& listFilePath, int copies,
                               const FormJobTarget& target)
{
    FormJobRequest request;
    request.documentName = DocumentName::AddressList;
    request.formPath = formOf(db.context().settings, FormSetting::AddressList);
    request.selection = PrintSelection::ofListFile(listFilePath);
    request.copies = copies;
    return printFormJob(db, request, target);
}

} // namespace kardeno
