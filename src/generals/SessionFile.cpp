#include "generals/SessionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>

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

QString Explained(Unusable reason)
{
    switch (reason) {
    case Unusable::Damaged: return QStringLiteral("文件已损坏");
    case Unusable::NewerVersion: return QStringLiteral("文件来自更新的版本");
    case Unusable::TooLarge: return QStringLiteral("文件过大");
    case Unusable::Unreadable: return QStringLiteral("文件无法读取");
    }
    return QString();
}

SessionFile::SessionFile(const QString &folder)
    : folder_(folder), path_(QDir(folder).filePath(QStringLiteral("session.json")))
{
}

QString SessionFile::DefaultFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_ANDROID)
    // Without a home Qt puts the folder under the filesystem's root, unless
    // XDG_DATA_HOME names one (its own rule: an absolute path).
    if (qEnvironmentVariableIsEmpty("HOME") &&
        !QDir::isAbsolutePath(qEnvironmentVariable("XDG_DATA_HOME")))
        return QString();
#endif
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

LoadResult SessionFile::Load() const
{
    return folder_.isEmpty() ? LoadResult() : Read(path_);
}

LoadResult Read(const QString &path)
{
    LoadResult result;
    const QFileInfo info(path);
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
    QFile file(path);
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
    case ReadStatus::TooLarge: result.reason = Unusable::TooLarge; break;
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

namespace {

// What went wrong, for the player: Qt's own text is the system's English.
QString Reason(const QFileDevice &file)
{
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return QStringLiteral("磁盘已满或系统资源不足");
    case QFileDevice::PermissionsError:
        return QStringLiteral("没有写入权限");
    case QFileDevice::OpenError:
        return QStringLiteral("无法创建文件（文件夹可能是只读的）");
    case QFileDevice::WriteError:
        return QStringLiteral("写入失败（磁盘可能已满）");
    case QFileDevice::RenameError:
        return QStringLiteral("无法用新文件替换原来的文件");
    default:
        return QStringLiteral("文件系统报告了错误");
    }
}

// Why writing `bytes` into `folder` failed: first what the folder and its
// disk say now (a read-only folder or disk, a full disk), which Qt's error
// codes do not tell apart, else what Qt reported.
QString Cause(const QString &folder, const QFileDevice &file, qint64 bytes)
{
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReadOnly())
        return QStringLiteral("磁盘是只读的");
    if (!QFileInfo(folder).isWritable())
        return QStringLiteral("文件夹是只读的（没有写入权限）");
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < bytes)
        return QStringLiteral("磁盘已满");
    return Reason(file);
}

}  // namespace

bool SessionFile::Save(const SavedSession &session, QString *error) const
{
    // No folder was found (DefaultFolder): never the current one.
    if (folder_.isEmpty()) {
        *error = QStringLiteral("找不到用户数据文件夹");
        return false;
    }
    if (!QDir().mkpath(folder_)) {
        *error = QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder_));
        return false;
    }
    return Write(path_, session, error);
}

bool Write(const QString &path, const SavedSession &session, QString *error)
{
    const QByteArray json = ToJson(session);
    // The reader would refuse it: better to keep the last file it can read.
    if (json.size() > kMaxSessionBytes) {
        *error = QStringLiteral("数据超过 %1 MB").arg(kMaxSessionBytes / (1024 * 1024));
        return false;
    }
    QSaveFile file(path);
    const QString folder = QFileInfo(path).absolutePath();
    // Unbuffered, so that a short write (full disk, file size limit) shows
    // here: commit() flushes a buffer while closing without checking it, and
    // would put the cut file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = Cause(folder, file, json.size());
        return false;
    }
    const qint64 written = file.write(json);
    if (written != json.size()) {
        *error = written < 0 ? Cause(folder, file, json.size())
                             : QStringLiteral("只写入了 %2 字节中的 %1 字节（磁盘可能已满）").arg(written).arg(json.size());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = Cause(folder, file, json.size());
        return false;
    }
    return true;
}

}  // namespace session
