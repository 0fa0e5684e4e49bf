#pragma once

#include "platform/WorkFiles.h"

#include <QString>

namespace kardeno {

// The spool file of a print job: a locked work file in the spool directory that remembers why its first write
// failed, since the PDF writer does not look at what its writes return.
class SpoolFile : public WorkFileDevice {
public:
    explicit SpoolFile(const QString& directory);

    // Writes out what is buffered; false when a write failed, now or before.
    bool writeOut();
    // The file and the cause of the first failed write; empty while every write went through.
    QString failureText() const;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    void noteFailure();

    int m_failure = 0; // the system error number of the first failed write
};

} // namespace kardeno
