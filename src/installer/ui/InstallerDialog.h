#pragma once

#include "platform/DesktopEntries.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kardeno {

// Where the dialog installs from and to.
struct InstallerPlaces {
    QString sourceDir;     // the distribution directory (instkar's own directory)
    QString defaultTarget; // shown in the target field
    QString homeDir;
    DesktopLocations menuLocations;
};

// "ZEK-Kardeno Installierung": the target field, the file being copied, "&Installieren" and "&Abbruch".
// After a successful installation the dialog closes (accepted); after a failed one it stays open, so that the
// user can try again or cancel. "&Abbruch", Esc and the close box end it without changing anything.
class InstallerDialog : public QDialog {
    Q_OBJECT
public:
    explicit InstallerDialog(const InstallerPlaces& places, QWidget* parent = nullptr);

    QLineEdit* targetField() const { return m_target; }
    QLabel* fileLabel() const { return m_file; }
    QPushButton* installButton() const { return m_install; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void installClicked();
    void placeControls();

    InstallerPlaces m_places;
    QLabel* m_icon;
    QLabel* m_targetLabel;
    QLineEdit* m_target;
    QLabel* m_fileCaption;
    QLabel* m_file;
    QPushButton* m_install;
    QPushButton* m_cancel;
};

// The installer's icon: a disk with the program's card box.
QPixmap installerIconPixmap(int size);

} // namespace kardeno
