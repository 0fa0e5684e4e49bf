/*
 * Tests how command line options are parsed and how usage lines are built, first with a few
 * declarations made here and then with the real command table. Arguments go through
 * ParsedOptions::take, which gives the parsed values back and leaves its complaint in the
 * arguments object, so usageProblem is asked only after take. The usage tests compare usageLine
 * with an expected text and then check every command's line against its declared options in both
 * directions.
 */
#include "cli/CommandOptions.h"
#include "cli/BatchCommand.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

constexpr OptionDeclaration AllFlag{OptionKind::Flag, "--all"};
constexpr OptionDeclaration Form{OptionKind::Value, "--form", "FORMULAR"};
constexpr OptionDeclaration Search{OptionKind::Values, "--search", "FELD=BEGRIFF"};
// An Assignments option has no switch: the text in the place of the name is only the placeholder,
// and arguments such as Name=Meier are recognised by their shape.
constexpr OptionDeclaration Terms{OptionKind::Assignments, "FELD=BEGRIFF"};
const OptionList Declared{&AllFlag, &Form, &Search, &Terms};

} // namespace

TEST(CommandOptions, OptionsAreTakenByTheirDeclarations)
{
    // Mixes both spellings of a value, as the next argument and after an equals sign. In
    // --search=Plz=53 only the first equals sign separates, so the value is Plz=53.
    BatchArguments arguments({QStringLiteral("--search"), QStringLiteral("Ort=Bonn"), QStringLiteral("--form"),
                              QStringLiteral("a"), QStringLiteral("--all"), QStringLiteral("Name=Meier"),
                              QStringLiteral("--form=b"), QStringLiteral("--search=Plz=53")});
    const ParsedOptions parsed = ParsedOptions::take(arguments, Declared);
    EXPECT_EQ(arguments.usageProblem(), QString());
    EXPECT_TRUE(parsed.given(AllFlag));
    EXPECT_EQ(parsed.value(Form), QStringLiteral("b")); // given twice: the last one counts
    // Ort=Bonn has the shape of a term too, but it follows --search and is used up as its value.
    // Only Name=Meier is left for Terms.
    EXPECT_EQ(parsed.values(Search), QStringList({QStringLiteral("Ort=Bonn"), QStringLiteral("Plz=53")}));
    EXPECT_EQ(parsed.values(Terms), QStringList{QStringLiteral("Name=Meier")});

    BatchArguments none({});
    const ParsedOptions empty = ParsedOptions::take(none, Declared);
    for (const OptionDeclaration* option : Declared)
        EXPECT_FALSE(empty.given(*option)) << option->name;
    // An option that was not given yields no value at all, which callers can tell from an empty
    // text.
    EXPECT_EQ(empty.value(Form), std::nullopt);
    EXPECT_TRUE(empty.values(Search).isEmpty());
}

TEST(CommandOptions, WhatIsLeftOrLacksItsValueIsWrongUsage)
{
    struct Case {
        QStringList arguments;
        const char* problem;
    };
    // The third case also holds a stray x, yet the missing value is what gets reported. In the
    // last one the leading dash keeps -Name=x from counting as an assignment, despite its equals
    // sign.
    const Case cases[] = {
        {{QStringLiteral("--alle")}, "Unbekannte Angabe: --alle"},
        {{QStringLiteral("--all"), QStringLiteral("--form")}, "Bei --form fehlt der Wert."},
        {{QStringLiteral("x"), QStringLiteral("--search")}, "Bei --search fehlt der Wert."},
        {{QStringLiteral("-Name=x")}, "Unbekannte Angabe: -Name=x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        BatchArguments arguments(c.arguments);
        ParsedOptions::take(arguments, Declared);
        EXPECT_EQ(arguments.usageProblem(), QString::fromUtf8(c.problem));
    }
}

TEST(CommandOptions, UsageLineShowsWhatEachOptionTakes)
{
    // The pattern holds bare names and usageLine adds what each takes, with dots for those that
    // repeat. --format must come out unchanged although it begins with --form, so names have to be
    // matched whole.
    EXPECT_EQ(usageLine("probe", "[--db] --form (--all | --search) FELD=BEGRIFF [--format]", Declared + CommonOptions),
              QStringLiteral("kardeno probe [--db DATEI] --form FORMULAR (--all | --search FELD=BEGRIFF ...) "
                             "FELD=BEGRIFF ... [--format]"));
    EXPECT_EQ(usageLine("help", "", {}), QStringLiteral("kardeno help"));
}

// An option a command takes is named in its usage line, and the line names only options the command takes.
TEST(CommandOptions, EveryCommandShowsItsOptionsAndNoOther)
{
    const QRegularExpression optionName(QStringLiteral("--[a-z-]+"));
    for (const BatchCommand* command : batchCommands()) {
        SCOPED_TRACE(command->name);
        const QString line = usageLine(*command);
        for (const OptionDeclaration* option : command->options)
            EXPECT_TRUE(line.contains(synopsis(*option))) << option->name << " in " << line.toStdString();
        QStringList declared;
        // The common options may appear in a line but need not, so they are added only for this
        // direction of the check.
        for (const OptionDeclaration* option : command->options + CommonOptions)
            declared << QLatin1String(option->name);
        for (const QRegularExpressionMatch& match : optionName.globalMatch(line))
            EXPECT_TRUE(declared.contains(match.captured())) << match.captured().toStdString();
    }
}
