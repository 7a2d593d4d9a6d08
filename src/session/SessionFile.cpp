#include "SessionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace session {

QString ReasonTag(Unusable reason)
{
    switch (reason) {
    case Unusable::Damaged: return QStringLiteral("damaged");
    case Unusable::NewerVersion: return QStringLiteral("newer-version");
    case Unusable::TooLarge: return QStringLiteral("too-large");
    case Unusable::Unreadable: return QStringLiteral("unreadable");
    }
    return QStringLiteral("damaged");
}

SessionFile::SessionFile(const QString &folder)
    : folder_(folder), path_(QDir(folder).filePath(QStringLiteral("session.json")))
{
}

QString SessionFile::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

LoadResult SessionFile::Load() const
{
    LoadResult result;
    if (folder_.isEmpty())
        return result;
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink())
        return result;
    result.status = LoadResult::NotUsable;
    if (!info.isFile()) {
        result.reason = Unusable::Unreadable;
        return result;
    }
    // Checked before reading, so a huge file costs no memory.
    if (info.size() > kMaxSessionBytes) {
        result.reason = Unusable::TooLarge;
        return result;
    }
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = Unusable::Unreadable;
        return result;
    }
    // One byte over the limit tells a file that grew since the check.
    const QByteArray json = file.read(kMaxSessionBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.reason = Unusable::Unreadable;
        return result;
    }
    if (json.size() > kMaxSessionBytes) {
        result.reason = Unusable::TooLarge;
        return result;
    }
    ReadResult read = FromJson(json);
    switch (read.status) {
    case ReadStatus::Ok:
        result.status = LoadResult::Loaded;
        result.session = std::move(read.session);
        break;
    case ReadStatus::Newer: result.reason = Unusable::NewerVersion; break;
    case ReadStatus::Damaged: result.reason = Unusable::Damaged; break;
    }
    return result;
}

QString SessionFile::SetAside(Unusable reason, const QDateTime &when) const
{
    const QString stem = QStringLiteral("session.json.%1-%2")
                             .arg(ReasonTag(reason), when.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QDir folder(folder_);
    for (int n = 1; n < 100; ++n) {
        const QString name = n == 1 ? stem : QStringLiteral("%1-%2").arg(stem).arg(n);
        const QString target = folder.filePath(name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        return QFile::rename(path_, target) ? name : QString();
    }
    return QString();
}

bool SessionFile::Save(const SavedSession &session, QString *error) const
{
    const QByteArray json = ToJson(session);
    // The reader would refuse it: better to keep the last file it can read.
    if (json.size() > kMaxSessionBytes) {
        *error = QStringLiteral("the data is larger than %1 MB").arg(kMaxSessionBytes / (1024 * 1024));
        return false;
    }
    // QStandardPaths finds no folder without a home: never the current one.
    if (folder_.isEmpty()) {
        *error = QStringLiteral("there is no per-user data folder");
        return false;
    }
    if (!QDir().mkpath(folder_)) {
        *error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(folder_));
        return false;
    }
    QSaveFile file(path_);
    // Unbuffered, so that a short write (full disk, file size limit) shows
    // here: commit() flushes a buffer while closing without checking it, and
    // would put the cut file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    const qint64 written = file.write(json);
    if (written != json.size()) {
        *error = written < 0 ? file.errorString()
                             : QStringLiteral("only %1 of %2 bytes could be written").arg(written).arg(json.size());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace session
