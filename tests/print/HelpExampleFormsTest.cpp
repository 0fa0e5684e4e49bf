// The example forms of the help book are forms of this program: every command in them is understood.
#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/form/FormExpander.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace kardeno;
using kardeno::test::MemoryAddressSource;

namespace {

// The texts of <pre class="formular"> on a page of the book, as the editor would save them.
QList<QByteArray> exampleForms(const QString& page)
{
    // The directory is fixed at compile time, so the test needs the source tree when it runs. A
    // page that cannot be read gives an empty list, which the caller notices by the number of
    // forms.
    QFile file(QStringLiteral(KARDENO_SOURCE_DIR "/help/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The shortest match ends at the nearest closing tag; a greedy one would join all examples of
    // the page into one. The option lets the dot match line breaks, as the forms have several
    // lines.
    static const QRegularExpression pre(QStringLiteral("<pre class=\"formular\">(.*?)</pre>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    QList<QByteArray> forms;
    const QString html = QString::fromUtf8(file.readAll());
    for (auto it = pre.globalMatch(html); it.hasNext();) {
        // Resolves entities and removes inner tags. The text is wrapped in <pre> again because
        // HTML would otherwise merge its blanks and line breaks.
        QString text = QTextDocumentFragment::fromHtml(QStringLiteral("<pre>") + it.next().captured(1) +
                                                       QStringLiteral("</pre>"))
                           .toPlainText();
        // A no-break space would become the byte 0xA0 in the form instead of a blank.
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        forms << toAnsi(text);
    }
    return forms;
}

TEST(HelpExampleForms, EveryCommandOfTheExamplesIsUnderstood)
{
    // Needed before exampleForms(), which uses the text document classes of Qt's GUI module.
    test::ensureGuiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MemoryAddressSource source;
    source.add(toAnsi(QStringLiteral("Müller")), "Fulda").setField(AddressRecord::Firma, "Muster GmbH");
    source.add("Ott", "Bonn");
    SenderRecord sender;
    sender.setField(SenderRecord::Name1, "Zek Software");
    sender.setField(SenderRecord::Bank1, "Sparkasse");
    FixedClock clock;
    ScriptedAlerts alerts;
    int beeps = 0;
    FormEnvironment env;
    env.addresses = &source;
    env.sender = &sender;
    env.clock = &clock;
    env.alerts = &alerts;
    env.beep = [&] { ++beeps; };
    env.listFilePath = dir.filePath(QStringLiteral("DruckLst.TMP"));
    QFile list(env.listFilePath);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // A header line and then the records 0 and 1, so the list commands of the examples have two
    // entries to print.
    list.write("0\r\n0\r\n1\r\n");
    list.close();

    const QList<QByteArray> forms = exampleForms(QStringLiteral("formularsprache-beispiel.html"));
    // Without this number, a page whose markup has changed would give no forms, and the loop would
    // pass without checking anything.
    ASSERT_EQ(forms.size(), 4);
    for (int i = 0; i < forms.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("beispiel%1.FOR").arg(i));
        QFile form(path);
        ASSERT_TRUE(form.open(QIODevice::WriteOnly));
        form.write(forms[i]);
        // Closed before the expander opens the same path, so that no part of the text is still in
        // the buffer.
        form.close();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        FileFormSink sink(out, false);
        PrintJobState job;
        FormExpander expander(env, job);
        expander.expandForm(path, 0, FormOutputMode::AnsiFile, sink);
        const QByteArray text = out.data();
        // Field and list commands are all replaced; the page commands stay for the renderer.
        for (const char* left : {"{KUNDEN", "{FIRMA", "{DATUM", "{SEITE", "{LISTE", "[KUNDEN", "[POS"})
            EXPECT_FALSE(text.toUpper().contains(left)) << i << ": " << left << "\n" << text.toStdString();
        // Both the form's own address and the first list entry are record 0, so the name has to
        // appear whichever of the two a form uses.
        EXPECT_TRUE(text.contains("M\xFCller")) << i;
        // Only some examples may name the sender, so the check depends on the form text itself.
        if (forms[i].contains("{FIRMA.")) {
            EXPECT_TRUE(text.contains("Zek Software")) << i;
        }
        EXPECT_FALSE(alerts.anyShown()) << i;
        EXPECT_EQ(beeps, 0) << i;
    }
}

} // namespace
