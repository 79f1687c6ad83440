#include "EventLoop.h"
#include "TempDir.h"
#include "platform/UnixSocketConnection.h"
#include "platform/UnixSocketRequest.h"
#include "platform/UnixSocketServer.h"

#include <QFile>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// A folder of the test's own, reachable by its owner only.
QByteArray privateFolder(const TempDir& temp)
{
    const QByteArray folder = temp.makeDir("run");
    ::chmod(folder.constData(), 0700);
    return folder;
}

// Sends `request` from another thread, as another process would, while this
// thread's event loop serves; the answer, or absent.
std::optional<QByteArray> askFromAnotherThread(const QByteArray& path, const QByteArray& request, int timeout = 5000)
{
    std::optional<QByteArray> answer;
    std::atomic<bool> ended = false;
    std::thread other([&] {
        answer = UnixSocketRequest::send(path, request, timeout);
        ended = true;
    });
    EventLoop::spinUntil([&] { return ended.load(); });
    other.join();
    return answer;
}

// Answers each line with its length.
void answerLengths(UnixSocketServer& server)
{
    QObject::connect(&server, &UnixSocketServer::newConnection, [](UnixSocketConnection* connection) {
        QObject::connect(connection, &UnixSocketConnection::readyRead, [connection] {
            while (connection->canReadLine())
                connection->write(QByteArray::number(connection->readLine(512).size()) + '\n');
        });
    });
}

TEST(UnixSocket, ARequestGetsItsAnswerAndTheSocketIsTheOwnersAlone)
{
    TempDir temp;
    const QByteArray path = privateFolder(temp) + "/app.socket";
    UnixSocketServer server;
    ASSERT_TRUE(server.listen(path));
    answerLengths(server);

    EXPECT_EQ(askFromAnotherThread(path, "hello\n"), QByteArray("6\n"));
    struct stat facts {};
    ASSERT_EQ(::lstat(path.constData(), &facts), 0);
    EXPECT_TRUE(S_ISSOCK(facts.st_mode));
    EXPECT_EQ(facts.st_mode & 0777, 0600u);

    server.close();
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(path)));
    EXPECT_EQ(askFromAnotherThread(path, "hello\n"), std::nullopt);
}

// In a folder others can reach, another user could put a socket of theirs in
// its place, or listen first: the server does not listen there, and a request
// is not sent there.
TEST(UnixSocket, NeitherSideUsesAFolderOthersCanReach)
{
    TempDir temp;
    const QByteArray folder = privateFolder(temp);
    const QByteArray path = folder + "/app.socket";
    UnixSocketServer server;
    ASSERT_TRUE(server.listen(path));
    answerLengths(server);

    for (const mode_t mode : {0755, 0770, 0701}) {
        ::chmod(folder.constData(), mode);
        EXPECT_EQ(askFromAnotherThread(path, "hello\n"), std::nullopt) << std::oct << mode;
        UnixSocketServer other;
        EXPECT_FALSE(other.listen(folder + "/other.socket")) << std::oct << mode;
    }
    ::chmod(folder.constData(), 0700);
    EXPECT_EQ(askFromAnotherThread(path, "hello\n"), QByteArray("6\n"));
}

// A socket left by a process that ended is replaced; anything else at the
// path stays, and the server does not listen.
TEST(UnixSocket, OnlyASocketLeftBehindIsReplaced)
{
    TempDir temp;
    const QByteArray folder = privateFolder(temp);

    const QByteArray left = folder + "/left.socket";
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, left.constData(), size_t(left.size()));
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
    UnixSocketServer replacing;
    EXPECT_TRUE(replacing.listen(left));

    const QByteArray file = folder + "/file.socket";
    QFile plain(QString::fromUtf8(file));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("keep");
    plain.close();
    UnixSocketServer refused;
    EXPECT_FALSE(refused.listen(file));
    EXPECT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), QByteArray("keep"));

    // Nor does a path too long for a socket address make one.
    UnixSocketServer tooLong;
    EXPECT_FALSE(tooLong.listen(folder + '/' + QByteArray(120, 'x')));
}

// A peer that accepts but never answers, or closes without answering, gives
// no answer, within the time given.
TEST(UnixSocket, ARequestWithoutAWholeAnswerIsAbsent)
{
    TempDir temp;
    const QByteArray folder = privateFolder(temp);
    UnixSocketServer silent;
    ASSERT_TRUE(silent.listen(folder + "/silent.socket"));
    EXPECT_EQ(askFromAnotherThread(folder + "/silent.socket", "hello\n", 200), std::nullopt);

    UnixSocketServer halfAnswer;
    ASSERT_TRUE(halfAnswer.listen(folder + "/half.socket"));
    QObject::connect(&halfAnswer, &UnixSocketServer::newConnection, [](UnixSocketConnection* connection) {
        QObject::connect(connection, &UnixSocketConnection::readyRead, [connection] {
            connection->write("no line end");
            connection->abort();
        });
    });
    EXPECT_EQ(askFromAnotherThread(folder + "/half.socket", "hello\n"), std::nullopt);
}

} // namespace
