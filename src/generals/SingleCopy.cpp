#include "generals/SingleCopy.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <QWidget>

#ifdef CPC_LOCAL_SOCKET
#include <QLocalServer>
#include <QLocalSocket>
#endif

namespace session {

#ifdef CPC_LOCAL_SOCKET
namespace {

// What a later copy sends, and what the holding copy answers once its
// window is in front.
constexpr char kShow[] = "show\n";
constexpr char kShown[] = "shown\n";

}  // namespace
#endif

SingleCopy::SingleCopy(const QString &folder) : folder_(folder) {}

SingleCopy::~SingleCopy() = default;

QString SingleCopy::ServerName(const QString &folder)
{
    const QString canonical = QDir(folder).canonicalPath();
    const QByteArray hash = QCryptographicHash::hash((canonical.isEmpty() ? folder : canonical).toUtf8(),
                                                     QCryptographicHash::Sha256);
    return QStringLiteral("combat-power-%1").arg(QString::fromLatin1(hash.toHex().left(24)));
}

SingleCopy::Claim SingleCopy::Take(std::chrono::milliseconds patience)
{
    // Without a folder, or one that cannot be made, there is no session to
    // share: the saves say what is wrong.
    if (folder_.isEmpty() || !QDir().mkpath(folder_))
        return Owner;
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(QStringLiteral("session.lock")));
    lock_->setStaleLockTime(0);
    const QDeadlineTimer deadline(patience);
    for (;;) {
        if (lock_->tryLock(0))
            return Owner;
        // A folder where no lock can be made (read-only) holds no session
        // this copy could write either; its saves will say so.
        if (lock_->error() != QLockFile::LockFailedError)
            return Owner;
        if (askToShow())
            return Shown;
#ifndef CPC_LOCAL_SOCKET
        return Busy;  // nothing to wait for
#endif
        // The holding copy may be starting up and not yet listening.
        if (deadline.hasExpired())
            return Busy;
        QThread::msleep(100);
    }
}

bool SingleCopy::askToShow() const
{
#ifdef CPC_LOCAL_SOCKET
    QLocalSocket socket;
    socket.connectToServer(ServerName(folder_));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kShow);
    if (!socket.waitForBytesWritten(1000))
        return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && socket.waitForReadyRead(2000))
        answer += socket.readAll();
    return answer == kShown;
#else
    return false;
#endif
}

void SingleCopy::Serve(QWidget *window)
{
#ifdef CPC_LOCAL_SOCKET
    if (!lock_ || !lock_->isLocked())
        return;
    const QString name = ServerName(folder_);
    // A socket left by a copy that crashed: the lock says it is gone.
    QLocalServer::removeServer(name);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name))
        return;  // later copies find the lock taken and say so
    connect(server, &QLocalServer::newConnection, this, [server, window = QPointer<QWidget>(window)] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [socket, window] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() != kShow || !window)
                    return socket->disconnectFromServer();
                if (window->isMinimized())
                    window->showNormal();
                window->show();
                window->raise();
                window->activateWindow();
                socket->write(kShown);
                socket->disconnectFromServer();
            });
        }
    });
#else
    Q_UNUSED(window);
#endif
}

QString SingleCopy::BusyText() const
{
    const QString folder = QDir::toNativeSeparators(folder_);
#ifdef CPC_LOCAL_SOCKET
    return QStringLiteral("本程序已经在运行，正在使用同一个数据文件夹，但它没有响应：\n%1\n"
                          "请先关闭它（必要时在任务管理器中结束它），再启动本程序。")
        .arg(folder);
#else
    return QStringLiteral("本程序已经在运行，正在使用同一个数据文件夹：\n%1\n请切换到已经打开的窗口。").arg(folder);
#endif
}

}  // namespace session
