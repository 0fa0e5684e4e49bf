/*
 * Keeps one process-wide pointer to a help viewer and passes help requests on to it. The free
 * functions check the pointer on each call, so callers need not know whether a viewer is
 * installed. The keyword names are kept here too.
 */
#include "platform/Help.h"

#include "platform/Alerts.h"

namespace kardeno {
namespace {
// Not owned: whoever installs a viewer must remove it with setHelpViewer(nullptr) before
// destroying it, or the next request would use a dangling pointer.
HelpViewer* installedViewer = nullptr;
} // namespace

void setHelpViewer(HelpViewer* viewer)
{
    installedViewer = viewer;
}

const QStringList& helpKeywords()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The contents and help-on-help keywords are not in this list.
    static const QStringList keywords{
        QStringLiteral("Sortierung"),
        QStringLiteral("Adressen-Formular"),
        QStringLiteral("Adressenliste"),
        QStringLiteral("Multimedia-Formular"),
        QStringLiteral("Adressen-Spezial Formular"),
        QStringLiteral("Etikettendruck"),
        QStringLiteral("Druckerdialog"),
        QStringLiteral("Drucker einrichten"),
        QStringLiteral("Formulareditor"),
        QStringLiteral("Formularsprache"),
        QStringLiteral("Dia_Suchen"),
        QStringLiteral("Dia_Ersetzen"),
        QStringLiteral("Terminmanager"),
        QStringLiteral("Terminfenster"),
        QStringLiteral("Importieren"),
        QStringLiteral("Importzuordnungsfenster"),
        QStringLiteral("Exportieren"),
        QStringLiteral("Schnittstellendialog"),
        QStringLiteral("Allgemein"),
        QStringLiteral("Spezial"),
        QStringLiteral("Absender"),
        QStringLiteral("Formulare"),
    };
    return keywords;
}

QString contentsKeyword()
{
    return QStringLiteral("Inhalt");
}

QString helpOnHelpKeyword()
{
    return QStringLiteral("Hilfe zu Hilfe");
}

void showHelpFailure(AlertPresenter& alerts)
{
    // The "|" at the end of the first part separates the two lines of the alert.
    alerts.alertBox(IconStop, QStringLiteral("Ich kann die Hilfe nicht starten!|") + QStringLiteral(" Zu wenig Systemressourcen!!"),
                    1, QStringLiteral("&Weiter"));
}

HelpViewer* helpViewer()
{
    return installedViewer;
}

void showHelpContents()
{
    if (installedViewer)
        installedViewer->showContents();
}

void showHelpTopic(const QString& keyword)
{
    if (installedViewer)
        installedViewer->showTopic(keyword);
}

void showHelpOnHelp()
{
    if (installedViewer)
        installedViewer->showHelpOnHelp();
}

void closeHelp()
{
    if (installedViewer)
        installedViewer->close();
}

} // namespace kardeno
