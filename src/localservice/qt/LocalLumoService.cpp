#include "localservice/qt/LocalLumoService.h"

#include <QTcpSocket>
#include <QTimer>
#include <string_view>
#include <vector>

#include "localservice/HostRules.h"
#include "localservice/Pages.h"

namespace heronfarm {

struct LocalLumoService::Connection {
    RequestParser parser;
    QTimer* idle = nullptr;  // owned by the socket
    bool closing = false;
};

LocalLumoService::LocalLumoService(LumoSiteOptions options, QObject* parent)
    : QObject(parent), site_(std::move(options)) {
    connect(&server_, &QTcpServer::newConnection, this, &LocalLumoService::Accept);
}

LocalLumoService::~LocalLumoService() { Stop(); }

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
        socket->deleteLater();
    }
    connections_.clear();
}

bool LocalLumoService::IsListening() const { return server_.isListening(); }

quint16 LocalLumoService::Port() const { return server_.isListening() ? server_.serverPort() : 0; }

QStringList LocalLumoService::ChromiumArguments() const {
    return {QString::fromStdString(HostResolverRulesArgument(Port()))};
}

void LocalLumoService::ApplyToWebEngine() const {
    const QByteArray existing = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            QByteArray::fromStdString(ChromiumFlagsWithHostRules(
                std::string_view(existing.constData(), static_cast<std::size_t>(existing.size())),
                Port())));
}

void LocalLumoService::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (connections_.size() >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto connection = std::make_unique<Connection>();
        // A client that goes quiet gives its connection back; nothing ticks while it talks.
        QTimer* idle = new QTimer(socket);
        idle->setSingleShot(true);
        // First a graceful close; a peer that will not take the rest of an answer is cut off.
        connect(idle, &QTimer::timeout, socket, [socket, idle] {
            if (socket->state() != QAbstractSocket::ConnectedState) return socket->abort();
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState) idle->start(kIdleTimeoutMs);
        });
        idle->start(kIdleTimeoutMs);
        connection->idle = idle;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Forget(socket); });
        connections_.emplace(socket, std::move(connection));
    }
}

void LocalLumoService::Forget(QTcpSocket* socket) {
    if (connections_.erase(socket) != 0) socket->deleteLater();
}

void LocalLumoService::Read(QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    Connection& connection = *found->second;
    const QByteArray data = socket->readAll();
    if (connection.closing) return;
    connection.idle->start(kIdleTimeoutMs);

    std::string_view rest(data.constData(), static_cast<std::size_t>(data.size()));
    while (!rest.empty()) {
        rest.remove_prefix(connection.parser.Feed(rest));
        const RequestParser::State state = connection.parser.state();
        if (state == RequestParser::State::kNeedMore) break;
        if (state == RequestParser::State::kError) {
            const int status = connection.parser.errorStatus();
            const HttpResponse response =
                HttpResponse::Html(status, ErrorPage(status, "请求格式不正确。"));
            const std::string bytes = response.Serialize(false, false);
            socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
            connection.closing = true;
            connection.idle->start(kLingerMs);
            return;
        }
        const HttpRequest& request = connection.parser.request();
        const bool keepAlive = request.KeepAlive();
        const HttpResponse response = site_.Handle(request);
        const std::string bytes = response.Serialize(request.method == "HEAD", keepAlive);
        socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (!keepAlive) {
            connection.closing = true;
            socket->disconnectFromHost();
            return;
        }
        connection.parser.Reset();
    }
}

}  // namespace heronfarm
