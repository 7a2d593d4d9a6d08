#pragma once
// One copy of the program per data folder, so that the session there has one
// writer. The copy that holds the lock file "session.lock" in the folder
// (QLockFile) is the only one that reads and writes the session. It listens
// on a local socket (QLocalServer: a socket in the temporary folder on Unix,
// a named pipe on Windows) named after the folder, so that two folders never
// meet; a copy started later on the same folder asks it to bring its window
// to the front, and ends.
//
// The lock's own rule says when it is stale: the process that took it no
// longer runs on this computer (killed, crashed). Its age does not count, as
// a copy may run for days. A stale lock is taken over; a lock whose copy
// still runs but does not answer (it hangs) is not: the player is told, and
// the later copy ends without opening the session.
//
// A Qt built without its network module (the Windows build's static Qt)
// has no local socket. On Windows the later copy then brings the first one's
// window to the front itself: it reads the holding process's id from the
// lock file and looks for that process's main window. A copy that shows no
// window within the patience (it hangs while starting) keeps the later copy
// out, which says so, as above.

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLockFile;
class QWidget;

namespace session {

class SingleCopy : public QObject {
public:
    // `folder` is the data folder; an empty one (none could be found) holds
    // no session, so there is nothing to share.
    explicit SingleCopy(const QString &folder);
    ~SingleCopy() override;

    enum Claim {
        Owner,  // this copy holds the folder, or there is nothing to hold
        Shown,  // the window of the copy holding it is now in front
        Busy,   // a copy holds it and did not answer (or showed no window)
                // within the patience
    };
    Claim Take(std::chrono::milliseconds patience = std::chrono::seconds(5));

    // Once Take() said Owner: `window` comes to the front whenever a later
    // copy asks.
    void Serve(QWidget *window);

    // What the player is told when Take() said Busy.
    QString BusyText() const;

    // The local socket's name for a data folder.
    static QString ServerName(const QString &folder);

private:
    bool askToShow() const;

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace session
