#pragma once

#include "db/AddressRecord.h"
#include "print/form/AddressSource.h"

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

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>

namespace kardeno::test {

// Where the first page of a PDF file has ink (pixels darker than middle grey), in millimetres from the top left
// corner of the sheet, as poppler's pdftoppm rasterizes it at 200 dpi. Empty when nothing is drawn.
inline QRectF inkBoundsMm(const QString& pdfPath)
{
    constexpr int Dpi = 200;
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(Dpi),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdfPath,
                                         dir.filePath(QStringLiteral("seite"))});
    p.waitForFinished(60000);
    const QImage page(dir.filePath(QStringLiteral("seite.pgm")));
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    const double mm = 25.4 / Dpi;
    return QRectF(QPointF(left * mm, top * mm), QPointF((right + 1) * mm, (bottom + 1) * mm));
}

} // namespace kardeno::test
