// The standard forms as delivered: rendered for short and long addresses, what lands where on the page.

#include "RecordingDevice.h"
#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/job/FormPrinter.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace kardeno;
using kardeno::test::Drawn;
using kardeno::test::MemoryAddressSource;
using kardeno::test::RecordingDevice;

namespace {

constexpr int Dpi = 300;

double mm(double units)
{
    return units * 25.4 / Dpi;
}

QString form(const char* name)
{
    return QStringLiteral(KARDENO_SOURCE_DIR "/forms/") + QLatin1String(name);
}

// A text of exactly length characters that starts with start.
QString filled(QString text, int length)
{
    while (text.size() < length)
        text += QLatin1Char(char('a' + text.size() % 26));
    return text.left(length);
}

struct Person {
    const char* anrede;
    QString firma;
    QString vorname;
    QString name;
    QString strasse;
    QString ort;
};

class StandardFormsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kardeno::test::ensureGuiApp(); }

    StandardFormsTest()
    {
        sender.setField(SenderRecord::Name1, toAnsi(QStringLiteral("Muster Bürobedarf GmbH")));
        sender.setField(SenderRecord::Strasse, toAnsi(QStringLiteral("Königsallee 12")));
        sender.setField(SenderRecord::Ort, toAnsi(QStringLiteral("40212 Düsseldorf")));
    }

    void add(const Person& p)
    {
        AddressRecord& r = addresses.add(toAnsi(p.name), toAnsi(p.ort));
        r.setField(AddressRecord::Anrede, p.anrede);
        r.setField(AddressRecord::Firma, toAnsi(p.firma));
        r.setField(AddressRecord::Vorname, toAnsi(p.vorname));
        r.setField(AddressRecord::Strasse, toAnsi(p.strasse));
        r.setField(AddressRecord::Plz, "12345");
    }

    // Renders the form for address index on a page of the given size; returns the first page.
    const kardeno::test::RecordedPage& render(const char* name, int index, int widthMm = 210, int heightMm = 297)
    {
        device = std::make_unique<RecordingDevice>(Dpi, widthMm, heightMm);
        FormEnvironment environment;
        environment.addresses = &addresses;
        environment.sender = &sender;
        environment.clock = &clock;
        environment.alerts = &alerts;
        PrintJobState job;
        RenderServices services;
        services.alerts = &alerts;
        FormPrinter printer(*device, job, environment, services);
        printer.printFormCopies(form(name), index, 1);
        EXPECT_FALSE(device->pages.empty()) << name;
        EXPECT_FALSE(alerts.anyShown()) << name;
        return device->pages.front();
    }

    // Where the ink of a drawn text starts (after its leading blanks) and ends, in device units.
    double advance(const Drawn& d, const QString& text) const
    {
        return d.transform.map(QPointF(QFontMetricsF(d.font, device.get()).horizontalAdvance(text), 0)).x();
    }
    double left(const Drawn& d) const
    {
        qsizetype blanks = 0;
        while (blanks < d.text.size() && d.text[blanks] == QLatin1Char(' '))
            ++blanks;
        return advance(d, d.text.left(blanks));
    }
    double right(const Drawn& d) const { return advance(d, d.text); }
    const Drawn* textContaining(const kardeno::test::RecordedPage& page, const QString& part) const
    {
        for (const Drawn* d : page.texts()) {
            if (d->text.contains(part))
                return d;
        }
        return nullptr;
    }

    MemoryAddressSource addresses;
    SenderRecord sender;
    FixedClock clock;
    ScriptedAlerts alerts;
    std::unique_ptr<RecordingDevice> device;
};

TEST_F(StandardFormsTest, LettersGreetEveryAddressCorrectly)
{
    for (const char* anrede : {"Herrn", "Frau", "Firma", "", "Herrn Dr."})
        add({anrede, "", "Hans", "Meier", "Lindenstraße 12", "Bonn"});
    for (const char* letter : {"Brief_A4.FOR", "Brief_A5.FOR"}) {
        for (int i = 0; i < 5; ++i) {
            const QString text = render(letter, i).allText();
            EXPECT_TRUE(text.contains(QStringLiteral("Sehr geehrte Damen und Herren,"))) << letter << i;
            EXPECT_FALSE(text.contains(QStringLiteral("Guten Tag"))) << letter << i;
        }
    }
}

// The address block of a letter shows through the window of a DIN envelope: from 20 mm from the left edge and
// between 45 and 90 mm from the top.
TEST_F(StandardFormsTest, LetterAddressSitsInTheEnvelopeWindow)
{
    add({"Frau", "Kühn & Söhne GmbH", "Erika", "Mustermann", "Hauptstraße 5", "Musterstadt"});
    struct Letter {
        const char* name;
        int width;
        int height;
    };
    for (const Letter letter : {Letter{"Brief_A4.FOR", 210, 297}, Letter{"Brief_A5.FOR", 148, 210}}) {
        const auto& page = render(letter.name, 0, letter.width, letter.height);
        const Drawn* firma = textContaining(page, QStringLiteral("Kühn & Söhne GmbH"));
        const Drawn* person = textContaining(page, QStringLiteral("Frau Erika Mustermann"));
        const Drawn* town = textContaining(page, QStringLiteral("12345 Musterstadt"));
        ASSERT_TRUE(firma && person && town) << letter.name << page.allText().toStdString();
        for (const Drawn* line : {firma, person, town}) {
            EXPECT_NEAR(mm(left(*line)), 20.5, 1.0) << letter.name << line->text.toStdString();
            EXPECT_GT(mm(line->origin.y()), 45.0) << letter.name;
            EXPECT_LT(mm(line->origin.y()), 85.0) << letter.name;
        }
    }
}

// German order in every address block: the company on a line of its own, then salutation, first name and name of
// the contact person, then street and town.
TEST_F(StandardFormsTest, AddressBlocksPutTheCompanyBeforeTheContactPerson)
{
    add({"Frau", "Thümmler Bau GmbH", "Birgit", "Thümmler", "Am Anger 7", "Weimar"});
    struct Form {
        const char* name;
        int width;
        int height;
    };
    for (const Form form :
         {Form{"Brief_A4.FOR", 210, 297}, Form{"Brief_A5.FOR", 148, 210}, Form{"Brief_Dl.FOR", 220, 110},
          Form{"PaketAuf.FOR", 210, 297}, Form{"PaketKar.FOR", 210, 297}, Form{"Ku_Auf.FOR", 70, 37}}) {
        const auto& page = render(form.name, 0, form.width, form.height);
        const Drawn* firma = textContaining(page, QStringLiteral("Thümmler Bau GmbH"));
        const Drawn* person = textContaining(page, QStringLiteral("Frau Birgit Thümmler"));
        const Drawn* street = textContaining(page, QStringLiteral("Am Anger 7"));
        const Drawn* town = textContaining(page, QStringLiteral("12345 Weimar"));
        ASSERT_TRUE(firma && person && street && town) << form.name << " " << page.allText().toStdString();
        EXPECT_EQ(firma->text.trimmed(), QStringLiteral("Thümmler Bau GmbH")) << form.name;
        EXPECT_LT(firma->origin.y(), person->origin.y()) << form.name;
        EXPECT_LT(person->origin.y(), street->origin.y()) << form.name;
        EXPECT_LT(street->origin.y(), town->origin.y()) << form.name;
    }
}

// A company of 60 characters (the most its field holds) and names, street and town of 40 characters stay inside
// the boxes of the parcel label and parcel card, and on the page.
TEST_F(StandardFormsTest, ParcelFormsHoldLongNamesAndTheLongestCompany)
{
    add({"Herrn Dr.", filled(QStringLiteral("Großhandel Wöllner"), 60), QStringLiteral("Hans-Jürgen"),
         filled(QStringLiteral("Schulze-Wöllner"), 40), filled(QStringLiteral("Bürgermeister-Smidt-Straße"), 40),
         filled(QStringLiteral("Garmisch-Partenkirchen"), 40)});
    for (const char* name : {"PaketAuf.FOR", "PaketKar.FOR"}) {
        const auto& page = render(name, 0);
        std::vector<QRectF> boxes;
        for (const Drawn& d : page.items) {
            if (d.kind == Drawn::Rect)
                boxes.push_back(d.rect);
        }
        ASSERT_FALSE(boxes.empty()) << name;
        const AddressRecord& address = addresses.records[0];
        for (const AddressRecord::Field field :
             {AddressRecord::Firma, AddressRecord::Name, AddressRecord::Strasse, AddressRecord::Ort}) {
            const Drawn* line = textContaining(page, fromAnsi(address.field(field)));
            ASSERT_TRUE(line) << name << " " << field;
            // The innermost box around the start of the line holds its end as well.
            const QPointF start(left(*line), line->origin.y());
            const QRectF* inner = nullptr;
            for (const QRectF& box : boxes) {
                if (box.contains(start) && (!inner || inner->contains(box)))
                    inner = &box;
            }
            ASSERT_TRUE(inner) << name << " " << line->text.toStdString();
            EXPECT_LT(right(*line), inner->right()) << name << " " << line->text.toStdString();
            EXPECT_LT(right(*line), device->horzRes()) << name;
        }
    }
}

// Every standard form fits the printable area of a printer that cannot print the outer 5 mm of its paper: one page
// for a short address and for the longest one, with nothing drawn below the printable height.
TEST_F(StandardFormsTest, EveryFormFitsAPrinterWithFiveMillimetreMargins)
{
    add({"Herrn", "", "Hans", "Meier", "Weg 1", "Bonn"});
    add({"Herrn Dr.", filled(QStringLiteral("Großhandel Wöllner"), 60), filled(QStringLiteral("Hans-Jürgen"), 25),
         filled(QStringLiteral("Schulze-Wöllner"), 60), filled(QStringLiteral("Bürgermeister-Smidt-Straße"), 60),
         filled(QStringLiteral("Garmisch-Partenkirchen"), 40)});
    struct Form {
        const char* name;
        int paperWidth;
        int paperHeight;
    };
    for (const Form form :
         {Form{"Brief_A4.FOR", 210, 297}, Form{"Brief_A5.FOR", 148, 210}, Form{"Brief_Dl.FOR", 220, 110},
          Form{"PaketAuf.FOR", 210, 297}, Form{"PaketKar.FOR", 210, 297}}) {
        for (int address = 0; address < 2; ++address) {
            render(form.name, address, form.paperWidth - 10, form.paperHeight - 10);
            EXPECT_EQ(device->pages.size(), 1u) << form.name << " address " << address;
            for (const Drawn* text : device->pages.front().texts()) {
                const double bottom = text->origin.y() + QFontMetricsF(text->font, device.get()).height();
                EXPECT_LE(bottom, device->vertRes()) << form.name << " " << text->text.toStdString();
            }
        }
    }
}

} // namespace
