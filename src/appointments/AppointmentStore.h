#pragma once

#include "appointments/AppointmentRecord.h"
#include "db/RecordFile.h"

#include <cstdint>

namespace kardeno {

struct AppContext;

// The appointment file ("Termine.ADT" in the program directory, AppState::appointmentPath) with its one record
// buffer. The caller opens the file and closes it when done; every read and write is one positioned call.
class AppointmentStore {
public:
    explicit AppointmentStore(AppContext& context);

    // Opens the file for reading and writing, creating an empty one when there is none; openingDatabaseFile is set
    // meanwhile and stays set when it fails (FileError).
    void openAppointmentFile();
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    std::int32_t recordCount() const;

    // The buffer: all blanks, status -1, flags 0.
    void clearAppointment();
    // Record index into the buffer; a free slot, an index out of range or a failed read give a cleared buffer.
    void readAppointment(std::int32_t index);
    // The buffer as record index (the record count appends). A failure shows message 2 and returns false; the file
    // keeps what it held for that record.
    bool writeAppointment(std::int32_t index);
    // The first record with status -1, or the record count when there is none. Clears the buffer.
    std::int32_t findFreeAppointment();

    // Writes that other programs may not come between: each holds the file's lock from its check to its write, so
    // two programs storing at once lose nothing.
    //
    // The buffer as a new appointment in the first record that is free at this moment; its index, or -1 after
    // message 2.
    std::int32_t storeNewAppointment();
    enum class SlotWrite {
        Written,
        Changed, // the record no longer holds the expected appointment; nothing was written
        Failed,  // message 2 has been shown
    };
    // The buffer over record index while that record still holds `expected` (the record as it was read before:
    // status and texts; the flags do not count).
    SlotWrite replaceAppointment(std::int32_t index, const AppointmentRecord& expected);

    // How long a write waits for another program's write to end before it fails.
    int lockWaitMilliseconds = 10000;

    AppointmentRecord appointment; // the appointment buffer

private:
    bool lock();
    void reportWriteFailure(int error, const QString& cause = {});

    AppContext& m_context;
    RecordFile m_file{AppointmentRecord::Size};
};

} // namespace kardeno
