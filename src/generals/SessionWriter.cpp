/*
 * One background thread writes the snapshots. Write fills a single waiting slot, and a newer
 * snapshot replaces an older one there. run takes the snapshot out under the mutex and saves it
 * with the mutex unlocked. Wait sleeps on idle_ until the slot is empty and no write is under way.
 */
#include "generals/SessionWriter.h"

#include <utility>

namespace session {

SessionWriter::SessionWriter(const SessionFile &file, std::function<void(const QString &error)> done)
    : file_(file), done_(std::move(done)), thread_([this] { run(); })
{
}

SessionWriter::~SessionWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SessionWriter::Write(SavedSession snapshot)
{
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(snapshot);
    }
    wake_.notify_one();
}

void SessionWriter::Wait()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void SessionWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_)
            return;  // stopping, with nothing left to write
        const SavedSession snapshot = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        // Unlocked during the disk write, so that Write can fill the slot meanwhile.
        lock.unlock();
        QString error;
        if (file_.Save(snapshot, &error))
            error.clear();
        done_(error);
        lock.lock();
        writing_ = false;
        // Waiters are woken only when no newer snapshot waits, which matches Wait's condition.
        if (!waiting_)
            idle_.notify_all();
    }
}

}  // namespace session
