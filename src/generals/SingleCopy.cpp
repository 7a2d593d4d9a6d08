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
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#define CPC_WINDOW_OF_PROCESS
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

#ifdef CPC_WINDOW_OF_PROCESS
namespace {

// Without the local socket, a later copy brings the holding copy's window to
// the front itself: the process that holds the lock file wrote its id there.

struct WindowSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK MatchMainWindow(HWND window, LPARAM param)
{
    auto *search = reinterpret_cast<WindowSearch *>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // A main window: shown (a minimized one counts), owned by no other
    // window, and no tool window.
    if (process != search->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr
        || (GetWindowLongPtrW(window, GWL_EXSTYLE) & LONG_PTR(WS_EX_TOOLWINDOW)) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// Brings the main window of process `process` to the front, restored if it
// is minimized; false while the process shows none (it may still be
// starting).
bool BringWindowOfProcessForward(DWORD process)
{
    WindowSearch search{process, nullptr};
    EnumWindows(MatchMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr)
        return false;
    if (IsIconic(search.found))
        ShowWindow(search.found, SW_RESTORE);
    // A box the copy shows over its window keeps the front. A copy the
    // player has just started may take the foreground; where Windows still
    // refuses, it flashes the window's taskbar button instead.
    SetForegroundWindow(GetLastActivePopup(search.found));
    return true;
}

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
        // The holding copy may be starting up and not yet listening, or not
        // yet showing its window.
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
#elif defined(CPC_WINDOW_OF_PROCESS)
    qint64 process = 0;
    QString host;
    QString application;
    // The file may still be half written by a copy just taking it.
    if (!lock_->getLockInfo(&process, &host, &application))
        return false;
    return BringWindowOfProcessForward(DWORD(process));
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
    return QStringLiteral("本程序已经在运行，正在使用同一个数据文件夹，但找不到它的窗口：\n%1\n"
                          "请先关闭它（必要时在任务管理器中结束它），再启动本程序。")
        .arg(folder);
#endif
}

}  // namespace session
