/*
 * Serves the local site over HTTP on the IPv4 loopback address with Qt sockets. Accept pairs each
 * new socket with a Connection (a parser, leftover bytes and a deadline timer) in connections_.
 * Read feeds bytes to the parser, passes each complete request to site_ and writes the answer.
 * Forget drops the entry on disconnect. Limits cap open connections, read buffering, unsent answer
 * bytes and the time to finish a request. The Chromium host rules use Port(), which is 0 until
 * Start succeeds.
 */
#include "localservice/qt/LocalLumoService.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QTimer>
#include <string_view>
#include <vector>

#include "localservice/HostRules.h"
#include "localservice/Pages.h"

namespace heronfarm {

// unparsed keeps what Feed did not consume, the start of the next request. closing marks a
// connection whose last answer is sent; any further input is discarded.
struct LocalLumoService::Connection {
    RequestParser parser;
    std::string unparsed;        // read from the socket, not yet fed to the parser
    QTimer* deadline = nullptr;  // owned by the socket
    qint64 waitingSince = 0;     // when the connection became ready for its current request
    bool closing = false;
};

LocalLumoService::LocalLumoService(LumoSiteOptions options, ServiceLimits limits, QObject* parent)
    : QObject(parent), site_(std::move(options)), limits_(limits) {
    connect(&server_, &QTcpServer::newConnection, this, &LocalLumoService::Accept);
}

LocalLumoService::~LocalLumoService() { Stop(); }

// Repeated calls while listening succeed without rebinding.
bool LocalLumoService::Start(quint16 port) {
    if (server_.isListening()) return true;
    return server_.listen(QHostAddress::LocalHost, port);
}

void LocalLumoService::Stop() {
    server_.close();
    // Aborting emits disconnected, which edits the table: take it over first.
    std::vector<QTcpSocket*> sockets;
    for (const auto& entry : connections_) sockets.push_back(entry.first);
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        // deleteLater rather than delete, since the socket may still be inside one of its own
        // signals.
        socket->deleteLater();
    }
    connections_.clear();
}

bool LocalLumoService::IsListening() const { return server_.isListening(); }

quint16 LocalLumoService::Port() const { return server_.isListening() ? server_.serverPort() : 0; }

QStringList LocalLumoService::ChromiumArguments() const {
    return {QString::fromStdString(HostResolverRulesArgument(Port(), site_.Hosts()))};
}

void LocalLumoService::ApplyToWebEngine() const {
    const QByteArray existing = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            QByteArray::fromStdString(ChromiumFlagsWithHostRules(
                std::string_view(existing.constData(), static_cast<std::size_t>(existing.size())),
                Port(), site_.Hosts())));
}

// Covers every connection: unsent answer bytes, bytes Qt has read that Read has not taken, and
// leftover unparsed bytes.
std::size_t LocalLumoService::BufferedBytes() const {
    std::size_t total = 0;
    for (const auto& [socket, connection] : connections_) {
        total += static_cast<std::size_t>(socket->bytesToWrite() + socket->bytesAvailable()) +
                 connection->unparsed.size();
    }
    return total;
}

void LocalLumoService::StartRequestDeadline(Connection& connection) {
    connection.waitingSince = QDateTime::currentMSecsSinceEpoch();
    // The timer is single-shot, and start restarts it if it is running, so each request gets the
    // full limit.
    connection.deadline->start(limits_.requestDeadlineMs);
}

// Full house: the connection that has waited longest for its request gives way, so that clients
// that hold connections open without finishing a request cannot lock everyone out.
void LocalLumoService::CloseOldestWaiting() {
    QTcpSocket* oldest = nullptr;
    qint64 since = 0;
    for (const auto& [socket, connection] : connections_) {
        // The strict '<' keeps the first in map order on ties. A connection still sending an
        // answer also competes, with the time its last request began waiting.
        if (oldest == nullptr || connection->waitingSince < since) {
            oldest = socket;
            since = connection->waitingSince;
        }
    }
    if (oldest == nullptr) return;
    connections_.erase(oldest);
    oldest->disconnect(this);
    oldest->abort();
    oldest->deleteLater();
}

void LocalLumoService::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The check comes before the new entry is added. With maxConnections 2 and two open, a
        // third arrival closes the one waiting longest.
        if (static_cast<int>(connections_.size()) >= limits_.maxConnections) CloseOldestWaiting();
        auto connection = std::make_unique<Connection>();
        // Qt stops reading from the system when this much waits, so a client that sends
        // faster than its answers drain is held back by TCP instead of by our memory.
        socket->setReadBufferSize(static_cast<qint64>(limits_.readBufferBytes));
        // Parented to the socket, so the timer dies with it.
        QTimer* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        // First a graceful close; a peer that will not take the rest of an answer is cut off.
        connect(deadline, &QTimer::timeout, socket, [socket, deadline] {
            if (socket->state() != QAbstractSocket::ConnectedState) return socket->abort();
            socket->disconnectFromHost();
            // If unsent bytes keep the socket closing, the timer runs once more for kLingerMs.
            // That timeout finds the socket no longer connected and aborts it.
            if (socket->state() != QAbstractSocket::UnconnectedState) deadline->start(kLingerMs);
        });
        connection->deadline = deadline;
        StartRequestDeadline(*connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        // Reading stopped while answers piled up; it goes on as they drain.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Forget(socket); });
        connections_.emplace(socket, std::move(connection));
    }
}

void LocalLumoService::Forget(QTcpSocket* socket) {
    // A zero count means Stop or CloseOldestWaiting already took the socket over; deleteLater is
    // then not called twice.
    if (connections_.erase(socket) != 0) socket->deleteLater();
}

namespace {

void Send(QTcpSocket* socket, const std::string& bytes) {
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace

void LocalLumoService::Read(QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    if (connection.closing) {
        // Draining keeps the bounded read buffer from filling while the socket lingers.
        socket->readAll();
        return;
    }

    constexpr qint64 kChunk = qint64{16} * 1024;
    // Reading pauses once unsent answers pass maxQueuedAnswerBytes. Unread input then stays in
    // Qt's capped buffer until bytesWritten calls Read again.
    while (static_cast<std::size_t>(socket->bytesToWrite()) <= limits_.maxQueuedAnswerBytes) {
        // A new chunk of at most 16 KiB is read only when the last one is used up. So several
        // pipelined requests in one chunk are answered in order.
        if (connection.unparsed.empty()) {
            const QByteArray chunk = socket->read(kChunk);
            if (chunk.isEmpty()) return;
            connection.unparsed.assign(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        }
        // Feed returns the bytes it consumed; the rest belongs to the next request.
        connection.unparsed.erase(0, connection.parser.Feed(connection.unparsed));
        const RequestParser::State state = connection.parser.state();
        if (state == RequestParser::State::kNeedMore) continue;
        if (state == RequestParser::State::kError) {
            const int status = connection.parser.errorStatus();
            const HttpResponse response =
                HttpResponse::Html(status, ErrorPage(status, "请求格式不正确。"));
            // An error answer never keeps the connection alive, and the close gets kLingerMs to
            // send it.
            Send(socket, response.Serialize(false, false));
            connection.closing = true;
            connection.unparsed.clear();
            connection.deadline->start(kLingerMs);
            return;
        }
        const HttpRequest& request = connection.parser.request();
        const bool keepAlive = request.KeepAlive();
        const HttpResponse response = site_.Handle(request);
        // For HEAD only the headers go out.
        Send(socket, response.Serialize(request.method == "HEAD", keepAlive));
        emit answered(QString::fromStdString(std::string(request.Header("host").value_or(""))),
                      QString::fromStdString(request.target), response.status);
        if (!keepAlive) {
            connection.closing = true;
            connection.unparsed.clear();
            // disconnectFromHost closes only after pending answer bytes are written.
            socket->disconnectFromHost();
            return;
        }
        // The parser and deadline restart for the next request on the same connection.
        connection.parser.Reset();
        StartRequestDeadline(connection);
    }
}

}  // namespace heronfarm
