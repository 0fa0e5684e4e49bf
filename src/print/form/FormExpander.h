#pragma once

#include "platform/Alerts.h"
#include "print/form/AddressSource.h"
#include "print/form/FormFields.h"
#include "print/form/PrintJobState.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace kardeno {

class AlertPresenter;
class Clock;

enum class FormOutputMode { Printer, AnsiFile, OemFile };

// How far the list command has got through the list file within one expansion.
struct ListProgress {
    qint64 entries = 0;   // entries output so far; the value of [POS w]
    bool finished = true;
    qint64 filePos = -1;  // where the next entry starts in the list file; -1 before the first page
};

// Receives the expanded text of each pass.
class FormPassSink {
public:
    virtual ~FormPassSink() = default;
    virtual void pass(const QByteArray& text, FieldValues& values) = 0;
};

// Writes each pass as one line (CR LF after it), in the ANSI or the OEM code page.
class FileFormSink : public FormPassSink {
public:
    FileFormSink(QIODevice& device, bool oem) : m_device(device), m_oem(oem) {}
    void pass(const QByteArray& text, FieldValues& values) override;

private:
    QIODevice& m_device;
    bool m_oem;
};

// A form file as the expansion reads it: found or not, and at most FormExpander::FormSizeLimit bytes of it.
struct FormFile {
    bool found = false;
    bool tooLarge = false; // longer than the limit, cut after it
    QByteArray text;
};
FormFile readFormFile(const QString& path);

// The form files of a print job, each read once: a job prints the same form for thousands of addresses.
class FormFileCache {
public:
    const FormFile& form(const QString& path);
    // Takes text as the form at path, as if the file held it (a text being edited).
    void add(const QString& path, const QByteArray& text);

private:
    QHash<QString, FormFile> m_files;
};

struct FormEnvironment {
    FormFileCache* formFiles = nullptr; // none: each expansion reads its form file
    AddressSource* addresses = nullptr;
    const SenderRecord* sender = nullptr;
    const Clock* clock = nullptr;
    AlertPresenter* alerts = nullptr;
    PrintMonitor* monitor = nullptr;
    std::function<void()> beep;
    std::function<void(const QString& path)> pictureMissing; // for the renderer: a picture it could not draw
    QString listFilePath; // "DruckLst.TMP" in the program's work directory (workFilesDir)
};

// Does the form hold a list command ("{LISTE."), so that it prints the addresses of a list file on its pages?
bool formHasListCommand(const QString& formPath);

// Expands a form file for one address: field commands, the list command and the passes it needs.
class FormExpander {
public:
    // A longer form is reported with message 6 and cut after this many bytes.
    static constexpr int FormSizeLimit = TextLoadLimit;
    static constexpr int ListTextLimit = 25000;

    FormExpander(const FormEnvironment& environment, PrintJobState& job);

    void expandForm(const QString& formPath, std::int32_t recordIndex, FormOutputMode mode, FormPassSink& sink);

    // The list command of one page: "{LISTE." + optional lines per page + template + "}".
    QByteArray expandList(const QByteArray& command);

    const ListProgress& listProgress() const { return m_list; }
    FieldValues& values() { return m_values; }

private:
    struct PassResult {
        QByteArray text;
        bool listMet = false;
        int listStartInForm = -1;
    };
    PassResult expandPass(const QByteArray& working);
    QByteArray expandListLine(const QByteArray& lineTemplate, qint64 entry);
    bool poll();
    void loadAddress(std::int32_t index);

    FormEnvironment m_env;
    PrintJobState& m_job;
    FieldValues m_values;
    ListProgress m_list;
};

} // namespace kardeno
