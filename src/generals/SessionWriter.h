#pragma once
// Writes the session file on a thread of its own, so that a calculation's
// click does not wait for the disk (SessionFile::Save flushes the file
// before it renames it into place).
//
// Snapshots are written in the order they are handed over; one handed over
// while another is being written waits, and a newer one replaces it there,
// so the file always ends up holding the last snapshot, and at any moment
// lags it by at most the write under way and the one waiting. Each write is
// SessionFile::Save's: atomic, so a crash at any moment leaves the previous
// file or the new one, whole.

#include "generals/SessionFile.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace session {

class SessionWriter {
public:
    // `done` is called on the writer's thread after each write, with an
    // empty text on success, else why it failed (SessionFile::Save).
    SessionWriter(const SessionFile &file, std::function<void(const QString &error)> done);
    // Writes what is still waiting, then stops.
    ~SessionWriter();
    SessionWriter(const SessionWriter &) = delete;
    SessionWriter &operator=(const SessionWriter &) = delete;

    // Returns at once.
    void Write(SavedSession snapshot);
    // Returns once every snapshot handed over is on disk (or failed).
    void Wait();

private:
    void run();

    const SessionFile file_;
    const std::function<void(const QString &)> done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<SavedSession> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace session
