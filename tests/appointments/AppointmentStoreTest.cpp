/*
 * Checks how appointments get to disk and back, with the file's bytes as the measure. Reading
 * tests build the file with rawAppointment(), which does not use the record class, and writing
 * tests compare the file with bytes put together by hand, so a mistake shared by reading and
 * writing cannot hide. Everything passes through the store's single buffer, store.appointment: a
 * read or a search for a free slot overwrites it, and a write takes its content. The file has to
 * be opened before any of this.
 */
#include "AppointmentTestSupport.h"

#include "appointments/AppointmentStore.h"
#include "platform/FileError.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

struct AppointmentStoreTest : ::testing::Test, AppointmentFixture {
    // The fixture is a base class and therefore built before this member, so the context already
    // exists here.
    AppointmentStore store{context};
};

// A missing file is no error: opening creates it with 0 bytes. In an empty file the free slot is
// 0, the place where the first record will be appended.
TEST_F(AppointmentStoreTest, OpeningCreatesAnEmptyFile)
{
    ASSERT_FALSE(QFileInfo::exists(context.state.appointmentPath));
    store.openAppointmentFile();
    EXPECT_TRUE(QFileInfo::exists(context.state.appointmentPath));
    EXPECT_EQ(QFileInfo(context.state.appointmentPath).size(), 0);
    EXPECT_EQ(store.recordCount(), 0);
    EXPECT_EQ(store.findFreeAppointment(), 0);
    EXPECT_FALSE(context.state.openingDatabaseFile);
}

TEST_F(AppointmentStoreTest, AFileWrittenFromTheLayoutReadsBack)
{
    const QByteArray exactDatum("12.03.1996 vormittag"); // 20 characters: no zero byte
    // The first 12 bytes are replaced by 12 others, so the text still fills its 200 bytes and has
    // no zero byte either. The line break and the tab must come back unchanged.
    QByteArray info(200, 'i');
    info.replace(0, 12, "Zeile\r\n\tzwei");
    writeRecords({rawAppointment(0, exactDatum, "09:15:00", "M\xFCller GmbH", info, 1), rawFree(),
                  rawAppointment(7, "01.01.1995", "10:00:00", "anders")});
    store.openAppointmentFile();
    ASSERT_EQ(store.recordCount(), 3);

    store.readAppointment(0);
    // A reference to the store's buffer, not a copy: its content changes with the next
    // readAppointment().
    const AppointmentRecord& r = store.appointment;
    EXPECT_TRUE(r.isAppointment());
    EXPECT_TRUE(r.isAcknowledged());
    EXPECT_EQ(r.field(AppointmentRecord::Datum), exactDatum);
    EXPECT_EQ(r.field(AppointmentRecord::Zeit), "09:15:00");
    EXPECT_EQ(r.field(AppointmentRecord::MitWem), "M\xFCller GmbH");
    EXPECT_EQ(r.field(AppointmentRecord::Info), info);

    store.readAppointment(2); // another status is kept as it stands
    EXPECT_EQ(store.appointment.status(), 7);
    EXPECT_EQ(store.appointment.field(AppointmentRecord::MitWem), "anders");

    // A free slot and indexes out of range give a cleared buffer.
    for (std::int32_t index : {1, 3, 100, -1}) {
        SCOPED_TRACE(index);
        // Fills the buffer first; otherwise a read that left it untouched could pass for one that
        // cleared it.
        store.readAppointment(0);
        store.readAppointment(index);
        // Cleared means status -1, stored as FF FF, blanks in the 338 bytes from 2 to 339, and
        // flags 0.
        EXPECT_EQ(store.appointment.bytes.left(2), QByteArray("\xFF\xFF", 2));
        EXPECT_EQ(store.appointment.bytes.mid(2, 338), QByteArray(338, ' '));
        EXPECT_EQ(store.appointment.flags(), 0);
    }
}

TEST_F(AppointmentStoreTest, WrittenRecordsFollowTheLayoutByteByByte)
{
    store.openAppointmentFile();
    store.clearAppointment();
    AppointmentRecord& r = store.appointment;
    r.setStatus(0);
    r.setField(AppointmentRecord::Datum, "05.06.1995");
    r.setField(AppointmentRecord::Zeit, "14:30:00 und weiter bis abends"); // cut to 20
    r.setField(AppointmentRecord::MitWem, QByteArray(40, 'm'));            // exactly 40: no zero byte
    r.setField(AppointmentRecord::Info, "Akte\r\nmitnehmen");
    r.setFlags(1);
    ASSERT_TRUE(store.writeAppointment(0));

    const QByteArray file = fileBytes();
    ASSERT_EQ(file.size(), 342);
    // Bytes that no field writes stay blank from clearAppointment(). The texts start at 2, 22, 42
    // and 82, the flags at 340 with the low byte first.
    QByteArray expected(342, ' ');
    // The length has to be given, since a QByteArray made from a plain literal ends at the first
    // zero byte.
    expected.replace(0, 2, QByteArray("\0\0", 2));
    expected.replace(2, 11, QByteArray("05.06.1995\0", 11));
    expected.replace(22, 20, "14:30:00 und weiter ");
    expected.replace(42, 40, QByteArray(40, 'm'));
    expected.replace(82, 16, QByteArray("Akte\r\nmitnehmen\0", 16));
    expected.replace(340, 2, QByteArray("\1\0", 2));
    EXPECT_EQ(file, expected);

    // A shorter text written over a longer one: one zero byte, the rest of the old text stays behind it.
    r.setField(AppointmentRecord::MitWem, "Meier");
    ASSERT_TRUE(store.writeAppointment(0));
    const QByteArray again = fileBytes();
    EXPECT_EQ(again.mid(42, 40), QByteArray("Meier\0", 6) + QByteArray(34, 'm'));
    EXPECT_EQ(rawField(again, 0, 42, 40), "Meier");
}

TEST_F(AppointmentStoreTest, FreeSlotSearchTakesTheFirstFreeRecord)
{
    struct Case {
        const char* name;
        QList<QByteArray> records;
        std::int32_t expected;
    };
    // Without a free record the answer is the number of records, which means "append". Only the
    // free status counts as free; a record with status 3 is passed over.
    const QList<Case> cases = {
        {"empty file", {}, 0},
        {"no free slot", {rawAppointment(0, "a", "b"), rawAppointment(0, "c", "d")}, 2},
        {"free slot before others",
         {rawAppointment(0, "a", "b"), rawFree(), rawAppointment(0, "c", "d"), rawFree()},
         1},
        {"other status is not free", {rawAppointment(3, "a", "b"), rawFree()}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecords(c.records);
        AppointmentStore fresh(context);
        fresh.openAppointmentFile();
        // Makes the buffer look used, so that the clearing by the search can be seen.
        fresh.appointment.setStatus(0);
        EXPECT_EQ(fresh.findFreeAppointment(), c.expected);
        EXPECT_EQ(fresh.appointment.status(), AppointmentRecord::StatusFree); // the buffer is cleared
    }
}

// Record 650 starts at byte 650 * 342 = 222300. The index must come out right however the search
// divides its reading.
TEST_F(AppointmentStoreTest, FreeSlotSearchBeyondOneReadBlock)
{
    QList<QByteArray> records(700, rawAppointment(0, "01.01.2000", "10:00:00", "x"));
    records[650] = rawFree();
    writeRecords(records);
    store.openAppointmentFile();
    EXPECT_EQ(store.findFreeAppointment(), 650);
}

// The file has 2 * 342 + 100 = 784 bytes, which gives 2 whole records. The new record starts at
// 684 and overwrites the 100 stray bytes, so the file ends at 1026 bytes instead of keeping a
// shifted record.
TEST_F(AppointmentStoreTest, AFileWithACutTailHasItsWholeRecords)
{
    writeRecords({rawAppointment(0, "01.01.2000", "10:00:00", "x"), rawAppointment(0, "02.01.2000", "11:00:00", "y"),
                  QByteArray(100, 'z')});
    store.openAppointmentFile();
    EXPECT_EQ(store.recordCount(), 2);
    store.readAppointment(1);
    EXPECT_EQ(store.appointment.field(AppointmentRecord::MitWem), "y");
    // A new appointment follows the whole records, in place of the tail.
    store.clearAppointment();
    store.appointment.setStatus(0);
    store.appointment.setField(AppointmentRecord::MitWem, "neu");
    EXPECT_EQ(store.storeNewAppointment(), 2);
    EXPECT_EQ(fileBytes().size(), 3 * 342);
    EXPECT_EQ(rawField(fileBytes(), 2, 42, 40), "neu");
}

// The file holds only record 0, so 5 is not the next place to append. The failure is reported by
// the return value and by one message, not by an exception.
TEST_F(AppointmentStoreTest, AFailedWriteShowsMessage2AndKeepsTheFile)
{
    writeRecords({rawAppointment(0, "01.01.2000", "10:00:00", "x")});
    store.openAppointmentFile();
    store.appointment.setStatus(0);
    EXPECT_FALSE(store.writeAppointment(5)); // beyond the end: would leave a hole
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].text.startsWith(QStringLiteral("ACHTUNG: Sehr wichtig!|")));
    EXPECT_EQ(alerts.shown()[0].buttons, QStringLiteral(" &Abbruch "));
    EXPECT_EQ(fileBytes(), rawAppointment(0, "01.01.2000", "10:00:00", "x"));
}

TEST_F(AppointmentStoreTest, AFileThatCannotBeOpenedIsThrownInTheDataFileWording)
{
    context.state.appointmentPath = dir.filePath(QStringLiteral("fehlt/Termine.ADT"));
    EXPECT_THROW(store.openAppointmentFile(), FileError);
    // After a failed open the flag stays set, whereas a successful open clears it.
    EXPECT_TRUE(context.state.openingDatabaseFile);
}

} // namespace
} // namespace kardeno::test
