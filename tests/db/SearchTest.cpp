/*
 * Runs the address search, the hit list file and the check for similar addresses against small
 * databases written to a temporary directory. A search takes its criteria from db.address;
 * runSearchScan keeps them in db.searchTemplate and writes the matching slots to the list file,
 * which readCustomerList reads back. matchNext walks the same slots one hit at a time and depends
 * on searchTemplate being filled beforehand. Hits are zero-based slot positions, not customer
 * numbers. findSimilarAddresses gets its criteria as an argument instead and must leave db.address
 * as it was.
 */
#include "DbTestSupport.h"

#include "db/QueryByExample.h"
#include "db/SearchScan.h"
#include "db/SimilarAddressCheck.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <QFileInfo>

#include <initializer_list>
#include <utility>
#include <vector>

namespace kardeno::test {
namespace {

using Field = AddressRecord::Field;
using Values = std::vector<std::pair<Field, QByteArray>>;

// A stored address: every slot blank, then the given fields written as the address window writes them.
AddressRecord address(const Values& values)
{
    AddressRecord record;
    for (const auto& [field, text] : values)
        record.setField(field, text);
    return record;
}

QByteArray ansi(const char* utf8)
{
    return toAnsi(QString::fromUtf8(utf8));
}

struct SearchFixture : DbFixture {
    // With the private directory already set, the hit list lands below the fixture's own
    // directory. CustomerList tests the other route by clearing it.
    SearchFixture() { context.state.privateTempDir = dir.path(); }

    void store(const std::vector<AddressRecord>& records)
    {
        // The file is the bare records end to end, with no header or separator, so the index in
        // the vector is also the slot number that the tests expect as a hit.
        QByteArray bytes;
        for (const AddressRecord& r : records)
            bytes += r.bytes;
        writeFile(context.state.databasePath, bytes);
    }
    QString listPath() { return customerListPath(context.state); }
};

// 0..5: the stored addresses every search case runs against.
std::vector<AddressRecord> searchRecords()
{
    // Deletion overwrites only the customer number; the name stays in the slot. A search for "mül"
    // would therefore find slot 2 if it did not skip deleted records.
    AddressRecord deleted = address({{Field::Name, ansi("Müller")}});
    deleted.setField(Field::Kundennummer, deletedMark());
    return {
        address({{Field::Kundennummer, "12"},
                 {Field::Name, ansi("Müller")},
                 {Field::Ort, "Fulda"},
                 {Field::Telefon, "0661 123"},
                 {Field::Zusatz5, "Geburtstag"}}),
        address({{Field::Kundennummer, "123"}, {Field::Name, ansi("MÜLLERS")}, {Field::Telefon, "0661-ABC"}}),
        deleted,
        address({{Field::Kundennummer, "4"},
                 {Field::Firma, " Meier GmbH"},
                 {Field::Name, "Schmidt"},
                 {Field::Telefon, "abc 123"},
                 {Field::Telefax, "0661 99"},
                 {Field::Kennung, "Kunde"},
                 {Field::Bemerkung1, "wichtig"}}),
        AddressRecord(), // a slot that was never written: all blanks
        address({{Field::Kundennummer, "6"}, {Field::Anrede, "Frau"}, {Field::Vorname, ansi("Jörg")},
                 {Field::Strasse, ansi("Hauptstraße 1")}, {Field::Plz, "36037"}}),
    };
}

struct QueryCase {
    const char* name;
    Values criteria;
    // Expected slots in ascending order, the order in which the scan writes them.
    std::vector<std::int32_t> hits;
};

class QueryByExampleTable : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryByExampleTable, ScanFindsExactlyTheMatchingStoredRecords)
{
    SearchFixture f;
    f.store(searchRecords());
    AddressDatabase db(f.context);
    // The criteria must be in db.address before the scan starts, since the scan is given no
    // others.
    db.address = address(GetParam().criteria);

    const SearchScanResult result = runSearchScan(db, f.listPath());

    EXPECT_EQ(readCustomerList(f.listPath()), GetParam().hits);
    EXPECT_EQ(result.hitCount, std::int32_t(GetParam().hits.size()));
    // Without a hit firstHit is -1, because 0 is a valid slot.
    EXPECT_EQ(result.firstHit, GetParam().hits.empty() ? -1 : GetParam().hits.front());
    EXPECT_EQ(db.searchTemplate.bytes, address(GetParam().criteria).bytes);

    // matchNext, called repeatedly from 0 as printing and export do, finds the same records.
    std::vector<std::int32_t> stepped;
    // matchNext moves i to the hit it finds, and ++i then steps past it. For "mül" it stops at 0
    // and 1, then finds nothing from 2 on. For the postcode "603" the hit is the last slot, so the
    // next call starts at 6, behind the end, and must return false.
    for (std::int32_t i = 0; matchNext(db, i, true); ++i)
        stepped.push_back(i);
    EXPECT_EQ(stepped, GetParam().hits);
}

// The rules differ by field. The customer number is trimmed and compared whole, so "1" finds
// neither "12" nor "123". Names and most other texts match as upper-cased substrings. The phone
// number keeps its case: "abc" finds only slot 3 and "ABC" only slot 1. Leading blanks count in a
// name term, yet "meier" still finds " Meier GmbH" because it may match anywhere. If no usable
// term is left, nothing matches, rather than everything.
INSTANTIATE_TEST_SUITE_P(
    Terms, QueryByExampleTable,
    ::testing::Values(
        QueryCase{"KundennummerIsExact", {{Field::Kundennummer, "12"}}, {0}},
        QueryCase{"KundennummerTrimmed", {{Field::Kundennummer, " 123"}}, {1}},
        QueryCase{"KundennummerPrefixIsNoHit", {{Field::Kundennummer, "1"}}, {}},
        QueryCase{"NameUpperSubstring", {{Field::Name, ansi("mül")}}, {0, 1}},
        QueryCase{"NameLeadingBlankCounts", {{Field::Name, ansi(" mül")}}, {}},
        QueryCase{"FirmaKeepsLeadingBlankOfRecord", {{Field::Firma, "meier"}}, {3}},
        QueryCase{"TelefonSubstring", {{Field::Telefon, "123"}}, {0, 3}},
        QueryCase{"TelefonLowerCase", {{Field::Telefon, "abc"}}, {3}},
        QueryCase{"TelefonUpperCase", {{Field::Telefon, "ABC"}}, {1}},
        QueryCase{"TelefaxSubstring", {{Field::Telefax, "99"}}, {3}},
        QueryCase{"KennungUpper", {{Field::Kennung, "KUN"}}, {3}},
        QueryCase{"AnredeUpper", {{Field::Anrede, "frau"}}, {5}},
        QueryCase{"VornameUmlaut", {{Field::Vorname, ansi("JÖRG")}}, {5}},
        QueryCase{"StrasseSharpS", {{Field::Strasse, ansi("straße")}}, {5}},
        QueryCase{"PlzSubstring", {{Field::Plz, "603"}}, {5}},
        QueryCase{"Zusatz5Upper", {{Field::Zusatz5, "GEBURT"}}, {0}},
        QueryCase{"AllTermsMustHold", {{Field::Name, ansi("mül")}, {Field::Ort, "fulda"}}, {0}},
        QueryCase{"OneFailingTermRejects", {{Field::Name, ansi("mül")}, {Field::Ort, "Kassel"}}, {}},
        QueryCase{"EmptyCriteriaFindNothing", {}, {}},
        QueryCase{"BlankTermsFindNothing", {{Field::Name, "   "}, {Field::Ort, ""}}, {}},
        QueryCase{"RemarksAreNoTerms", {{Field::Bemerkung1, "wichtig"}, {Field::Kontakt, "01.01.2020"}}, {}},
        QueryCase{"DeletedMarkNeverMatches", {{Field::Kundennummer, deletedMark()}}, {}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST(UpperAnsi, ClearsBitFiveOfLowerLettersOnly)
{
    // Digits and the hyphen have bit 5 set as well ('0' is 0x30, '-' is 0x2D), so clearing it
    // without a range check would damage them. For 'a' the step is 0x61 to 0x41.
    EXPECT_EQ(upperAnsi(QByteArray("az09-AZ")), QByteArray("AZ09-AZ"));
    // 0xE0..0xFE lose bit 5 (0xF7 included, as the rule says); 0xFF and the upper half below 0xE0 stay.
    EXPECT_EQ(upperAnsi(QByteArray("\xe0\xfc\xf7\xfe\xff\xdf\xb5")), QByteArray("\xc0\xdc\xd7\xde\xff\xdf\xb5"));
}

TEST(MatchNext, StartsAtIndexOnlyWhenContinuingAndLeavesIndexWithoutHit)
{
    SearchFixture f;
    f.store(searchRecords());
    AddressDatabase db(f.context);
    // No scan runs here, so the template is filled directly.
    db.searchTemplate = address({{Field::Name, ansi("mül")}});

    // Without continuing, the start value 1 is ignored and the walk begins at slot 0. When
    // continuing, slot 1 itself is examined first, so a caller that wants the next hit must add
    // one before the call.
    std::int32_t index = 1;
    ASSERT_TRUE(matchNext(db, index, false));
    EXPECT_EQ(index, 0);
    index = 1;
    ASSERT_TRUE(matchNext(db, index, true));
    EXPECT_EQ(index, 1);
    index = 2; // the deleted Müller at 2 is a free slot
    EXPECT_FALSE(matchNext(db, index, true));
    EXPECT_EQ(index, 2);
    // A start behind the six stored slots is a plain miss, not an error.
    index = 99;
    EXPECT_FALSE(matchNext(db, index, true));
    EXPECT_EQ(index, 99);
}

TEST(SearchScan, ReadsAcrossBlockBoundariesAndWritesCrLfLines)
{
    SearchFixture f;
    std::vector<AddressRecord> records;
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 5000; ++i) {
        // The slots 2047 and 2048 lie on either side of a multiple of 2048, and 4999 is the last
        // one. The remainder rule adds 3, 680, 1357 and so on up to 4742, which makes eleven hits
        // spread over the whole file.
        const bool hit = i % 677 == 3 || i == 2047 || i == 2048 || i == 4999;
        records.push_back(address({{Field::Kundennummer, QByteArray::number(i + 1)},
                                   {Field::Ort, hit ? "Fulda" : "Kassel"}}));
        if (hit)
            expected.push_back(i);
    }
    f.store(records);
    AddressDatabase db(f.context);
    db.address = address({{Field::Ort, "ULD"}});

    const SearchScanResult result = runSearchScan(db, f.listPath());

    EXPECT_EQ(result.hitCount, std::int32_t(expected.size()));
    QByteArray text;
    // The raw bytes are compared, not the parsed list, because readCustomerList also accepts lines
    // ending in a bare line feed and would not notice a wrong line end.
    for (std::int32_t i : expected)
        text += QByteArray::number(i) + "\r\n";
    EXPECT_EQ(f.fileBytes(f.listPath()), text);
}

TEST(SearchScan, WithoutHitsLeavesAnEmptyListFile)
{
    SearchFixture f;
    f.store(searchRecords());
    // A scan without hits must still empty the old list, or the slots 7 and 8 would pass for its
    // result.
    f.writeFile(f.listPath(), "7\r\n8\r\n"); // the previous search's hits
    AddressDatabase db(f.context);
    db.address = address({{Field::Name, "Niemand"}});

    EXPECT_EQ(runSearchScan(db, f.listPath()).hitCount, 0);
    ASSERT_TRUE(QFile::exists(f.listPath()));
    EXPECT_TRUE(f.fileBytes(f.listPath()).isEmpty());
}

TEST(SearchScan, RefusesToWriteThroughALinkPlantedAsListFile)
{
    SearchFixture f;
    f.store(searchRecords());
    const QString target = f.path("victim.txt");
    f.writeFile(target, "keep");
    // The list path is now a symbolic link to the other file. Opening it for writing in the
    // ordinary way would follow the link and overwrite "keep", so the scan has to throw instead.
    ASSERT_TRUE(QFile::link(target, f.listPath()));
    AddressDatabase db(f.context);
    db.address = address({{Field::Name, ansi("mül")}});

    EXPECT_THROW(runSearchScan(db, f.listPath()), FileError);
    EXPECT_EQ(f.fileBytes(target), QByteArray("keep"));
}

// Below the temporary directory, in the program's private directory, in a directory of this process alone: two
// programs searching at once keep their own hit lists.
TEST(CustomerList, LivesInADirectoryOfThisProcessBelowTheTemporaryDirectory)
{
    SearchFixture f;
    f.context.state.tempDir = f.dir.path();
    f.context.state.privateTempDir.clear();
    // This call has to come first: it fills in the cleared privateTempDir, which is compared
    // further down.
    const QFileInfo list(f.listPath());
    EXPECT_EQ(list.fileName(), QStringLiteral("KundenList.TMP"));
    const QFileInfo own(list.absolutePath());
    EXPECT_TRUE(own.fileName().startsWith(QStringLiteral("Arbeit-%1-").arg(QCoreApplication::applicationPid())))
        << own.fileName().toStdString();
    const QFileInfo privateDir(own.absolutePath());
    EXPECT_EQ(privateDir.absoluteFilePath(), QFileInfo(f.context.state.privateTempDir).absoluteFilePath());
    EXPECT_EQ(QFileInfo(privateDir.absolutePath()).absoluteFilePath(), QFileInfo(f.dir.path()).absoluteFilePath());
    // Both directory levels must give group and others neither read nor write permission.
    for (const QFileInfo& dir : {own, privateDir})
        EXPECT_EQ(dir.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
}

TEST(CustomerList, ReadsNumbersInFileOrderUntilTheFirstNonNumber)
{
    SearchFixture f;
    // The blank line is skipped and the bare line feed after 2 is accepted. Reading ends at "abc",
    // so the 4 behind it is not returned.
    f.writeFile(f.listPath(), "5\r\n9\r\n\r\n2\nabc\r\n4\r\n");
    EXPECT_EQ(readCustomerList(f.listPath()), (std::vector<std::int32_t>{5, 9, 2}));
    EXPECT_TRUE(readCustomerList(f.path("missing.TMP")).empty());
}

// --- finding similar addresses ---

struct SimilarFixture : SearchFixture {
    SimilarFixture()
    {
        // The deleted slot keeps a postcode that would match, so it shows up in the results if
        // free slots are not skipped.
        AddressRecord deleted = address({{Field::Plz, "36037"}});
        deleted.setField(Field::Kundennummer, deletedMark());
        store({
            address({{Field::Kundennummer, "1"}, {Field::Plz, "36037"}, {Field::Strasse, ansi("Hauptstraße 1")},
                     {Field::Ort, "Fulda"}}),
            address({{Field::Kundennummer, "2"}, {Field::Plz, "36100"}, {Field::Strasse, "Am Markt\t3"},
                     {Field::Ort, "Petersberg"}}),
            deleted,
            address({{Field::Kundennummer, "4"}, {Field::Plz, "99360"}, {Field::Ort, "Kleinstadt"}}),
            address({{Field::Kundennummer, "5"}, {Field::Plz, "01234"}, {Field::Ort, "Dresden"}}),
        });
    }
};

struct SimilarCase {
    const char* name;
    Values entered;
    std::vector<std::int32_t> similar;
};

class SimilarAddressTable : public ::testing::TestWithParam<SimilarCase> {};

TEST_P(SimilarAddressTable, FindsTheSimilarStoredAddresses)
{
    SimilarFixture f;
    AddressDatabase db(f.context);
    // Loads slot 0 into the address buffer, so that a check using this buffer for its own reading
    // would be noticed.
    db.readAddress(0);
    const QByteArray shown = db.address.bytes;
    const AddressRecord criteria = address(GetParam().entered);

    // recordCount() is the slot behind the last one, as for a new address being appended, so no
    // stored slot is left out.
    EXPECT_EQ(findSimilarAddresses(db, criteria, db.recordCount()), GetParam().similar);
    EXPECT_EQ(db.address.bytes, shown); // the buffers are left alone
    EXPECT_FALSE(f.alerts.anyShown());
}

// "360" alone would fit slots 0 and 3 (36037 and 99360); the town leaves only 0. Upper-casing
// keeps the sharp s as one byte, so "STRASSE" does not find "straße". "Am Markt" fills eight
// columns, so the tab after it becomes eight blanks. Name and company are not compared at all.
INSTANTIATE_TEST_SUITE_P(
    Rules, SimilarAddressTable,
    ::testing::Values(
        SimilarCase{"PlzAloneMatchesEveryPostcodeContainingIt", {{Field::Plz, "36"}}, {0, 1, 3}},
        SimilarCase{"AllThreeMustHold", {{Field::Plz, "360"}, {Field::Ort, "fulda"}}, {0}},
        SimilarCase{"StreetUpperCase", {{Field::Strasse, ansi("HAUPTSTRASSE")}}, {}},
        SimilarCase{"StreetSharpS", {{Field::Strasse, ansi("hauptstraße")}}, {0}},
        SimilarCase{"TabsExpandToEightColumns", {{Field::Strasse, "markt" + QByteArray(8, ' ') + "3"}}, {1}},
        SimilarCase{"NoPlzStreetOrTownNoCheck", {{Field::Name, "Meier"}, {Field::Firma, "Meier GmbH"}}, {}},
        SimilarCase{"BlankTermsAreEmpty", {{Field::Plz, "   "}, {Field::Ort, "  "}}, {}}),
    [](const ::testing::TestParamInfo<SimilarCase>& info) { return std::string(info.param.name); });

TEST(SimilarAddresses, SkipFreeSlotsAndTheSlotBeingEntered)
{
    SimilarFixture f;
    AddressDatabase db(f.context);
    // The deleted slot 2 is reused: slot 0 is similar, slot 2 itself is not listed.
    EXPECT_EQ(findSimilarAddresses(db, address({{Field::Plz, "36037"}}), 2), (std::vector<std::int32_t>{0}));
    // The slot being entered is left out even where its stored bytes look similar.
    EXPECT_TRUE(findSimilarAddresses(db, address({{Field::Plz, "01234"}}), 4).empty());
    // Slot 5 is behind the end, so the same criteria that found nothing above now list slot 4.
    EXPECT_EQ(findSimilarAddresses(db, address({{Field::Plz, "01234"}}), 5), (std::vector<std::int32_t>{4}));
}

TEST(ExpandTabs, FillsToTheNextMultipleOfEight)
{
    // A tab yields one to eight blanks depending on its column: six after "ab", but a full eight
    // after "abcdefgh". In the last case the first tab gives one blank up to column 8 and the
    // second gives eight more, nine in all.
    EXPECT_EQ(expandTabs("\tx"), QByteArray(8, ' ') + "x");
    EXPECT_EQ(expandTabs("ab\tc"), QByteArray("ab      c"));
    EXPECT_EQ(expandTabs("abcdefgh\ti"), QByteArray("abcdefgh        i"));
    EXPECT_EQ(expandTabs("abcdefg\t\t"), QByteArray("abcdefg") + QByteArray(9, ' '));
}

} // namespace
} // namespace kardeno::test
