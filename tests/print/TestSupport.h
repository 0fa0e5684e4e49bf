#pragma once

#include "db/AddressRecord.h"
#include "print/AddressSource.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <map>
#include <vector>

namespace kardeno::test {

// Fonts and painting need a QGuiApplication; one is made for the whole test program.
inline void ensureGuiApp()
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "printtest";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

// Addresses held in memory; an index outside the list gives the values of an empty address.
class MemoryAddressSource : public AddressSource {
public:
    std::vector<AddressRecord> records;
    std::map<int, SpecialRecord> specials; // by special link
    int specialReads = 0;
    int addressReads = 0;

    AddressRecord& add(const QByteArray& name, const QByteArray& town = "Hamburg")
    {
        AddressRecord r;
        r.setField(AddressRecord::Kundennummer, QByteArray::number(static_cast<int>(records.size()) + 1));
        r.setField(AddressRecord::Name, name);
        r.setField(AddressRecord::Ort, town);
        r.setSpecialLink(-1);
        records.push_back(r);
        return records.back();
    }

    void loadAddress(std::int32_t index, AddressRecord& address) override
    {
        ++addressReads;
        if (index >= 0 && index < static_cast<int>(records.size()) && !records[index].isDeleted()) {
            address = records[index];
            return;
        }
        address = AddressRecord();
        address.setField(AddressRecord::Umsatz, "0");
        address.setSpecialLink(-1);
    }
    void loadSpecial(const AddressRecord& address, SpecialRecord& special) override
    {
        ++specialReads;
        auto it = specials.find(address.specialLink());
        if (it != specials.end())
            special = it->second;
    }
    void loadMultimedia(const AddressRecord&, MultimediaRecord& multimedia) override
    {
        multimedia = MultimediaRecord();
        multimedia.setOwner(-1);
    }
};

} // namespace kardeno::test
