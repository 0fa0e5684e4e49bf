/*
 * Plays through similarAddressCheck, which looks for stored addresses resembling the newly entered
 * one and lets the user take one of them instead. The fixture writes four records, reads the slot
 * behind them as a new address and fills in a name and a Plz. Queued alert answers and the
 * scripted chooser then stand in for the user, so both are set before check() runs. Afterwards the
 * index, the address buffer, the recorded alerts and the list file show the outcome.
 */
#include "AddressWindowFixture.h"

#include "addresswin/SimilarAddressQuestion.h"
#include "db/SearchScan.h"
#include "settings/SettingIndex.h"

#include <gtest/gtest.h>

#include <vector>

namespace kardeno::test {
namespace {

// The list window, scripted: records the list it was given and picks what the test says.
class ScriptedChooser : public AddressListChooser {
public:
    bool chooseFromList(AddressDatabase&, const QString& listPath, std::int32_t& index) override
    {
        ++calls;
        // Read during the call, because the list file is gone again once the check returns.
        listed = readCustomerList(listPath);
        if (pick < 0)
            return false;
        index = pick;
        return true;
    }
    void setBusy(bool busy) override { busyChanges.push_back(busy); }

    int calls = 0;
    std::int32_t pick = -1;
    std::vector<std::int32_t> listed;
    std::vector<bool> busyChanges;
};

// 0 and 3 in 36037 Fulda, 1 elsewhere, 2 deleted; a new address is entered after them in 36037.
struct QuestionFixture : AddressWindowFixture {
    AddressDatabase db{context};
    ScriptedChooser chooser;
    // One past the last record: the four written ones have the indexes 0 to 3, so reading 4 starts
    // a new slot.
    std::int32_t index = 4;

    QuestionFixture()
    {
        context.settings.optionBits = OptionBit::SimilarAddressCheck;
        writeMain({person("1", "Alt").bytes, person("2", "Fern").text(248, "99999").text(258, "Irgendwo").bytes,
                   deletedRecord(), person("4", "Nah").bytes});
        db.readAddress(index);
        db.address.setField(AddressRecord::Name, "Neu");
        db.address.setField(AddressRecord::Plz, "36037");
    }
    QString listPath() { return customerListPath(context.state); }
    int check() { return similarAddressCheck(db, index, listPath(), chooser); }
};

TEST(SimilarAddressQuestion, APickedAddressBecomesTheIndexAndTheFormComesBack)
{
    QuestionFixture f;
    const QByteArray entered = f.db.address.bytes;
    f.chooser.pick = 3;
    f.alerts.pushAnswer(AnswerYes);

    EXPECT_EQ(f.check(), 1);
    EXPECT_EQ(f.index, 3);
    EXPECT_EQ(f.chooser.listed, (std::vector<std::int32_t>{0, 3}));
    // The pick changes only the index. The buffer keeps the entered bytes and still counts as a
    // new slot.
    EXPECT_EQ(f.db.address.bytes, entered);
    EXPECT_TRUE(f.db.newSlot);
    EXPECT_EQ(f.chooser.busyChanges, (std::vector<bool>{true, false}));
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.alerts.shown().front().text, messageText(Message::SimilarFound));
    EXPECT_EQ(f.alerts.shown().front().buttons, buttonSetCaptions(ButtonSet::YesNo));
    EXPECT_FALSE(QFile::exists(f.listPath()));
}

TEST(SimilarAddressQuestion, AnswerNeinOrNoPickKeepsTheIndex)
{
    for (const int answer : {AnswerNo, AnswerYes}) {
        QuestionFixture f;
        f.alerts.pushAnswer(answer); // "Ja" opens the list, which closes without a pick
        EXPECT_EQ(f.check(), 0);
        EXPECT_EQ(f.index, 4);
        EXPECT_EQ(f.chooser.calls, answer == AnswerYes ? 1 : 0);
        EXPECT_FALSE(QFile::exists(f.listPath()));
    }
}

TEST(SimilarAddressQuestion, NoQuestionWithoutASimilarAddress)
{
    QuestionFixture f;
    // Records 0 and 3 have 36037 and record 1 has 99999, so nothing matches.
    f.db.address.setField(AddressRecord::Plz, "01234");
    EXPECT_EQ(f.check(), 0);
    EXPECT_FALSE(f.alerts.anyShown());
    EXPECT_EQ(f.chooser.calls, 0);
    EXPECT_FALSE(QFile::exists(f.listPath()));
}

// Each fixture breaks one condition: f has the setting on but holds a stored address, off holds
// the new address but has the option bit cleared.
TEST(SimilarAddressQuestion, AsksOnlyForNewAddressesWithTheSettingOn)
{
    QuestionFixture f;
    f.db.readAddress(0); // an existing address
    f.index = 0;
    EXPECT_EQ(f.check(), 0);

    QuestionFixture off;
    off.context.settings.optionBits = 0;
    EXPECT_EQ(off.check(), 0);

    for (QuestionFixture* g : {&f, &off}) {
        EXPECT_FALSE(g->alerts.anyShown());
        EXPECT_TRUE(g->chooser.busyChanges.empty());
    }
}

} // namespace
} // namespace kardeno::test
