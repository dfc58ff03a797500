#pragma once

#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "localservice/LumoSite.h"

class QTcpSocket;

namespace heronfarm {

// How much one client may hold of the service. Any local process can connect, and the service
// runs inside the program: no client may grow its memory or take every connection for long.
struct ServiceLimits {
    int maxConnections = 64;
    // Time for a whole request to arrive, counted from when the connection is ready for it;
    // bytes trickling in do not extend it, so slow clients cannot hold a slot.
    int requestDeadlineMs = 10'000;
    // Answers waiting to be sent beyond which no further request is read, until they drain.
    std::size_t maxQueuedAnswerBytes = std::size_t{64} * 1024;
    // Request bytes taken from the system per connection before they are parsed.
    std::size_t readBufferBytes = std::size_t{64} * 1024;
};

// The Lumo service's pages over HTTP/1.1 on 127.0.0.1, for the browser panes and the tests.
class LocalLumoService : public QObject {
    Q_OBJECT
  public:
    // After refusing a request, input is read and dropped this long before closing, so that
    // the close does not reset the connection and lose the answer.
    static constexpr int kLingerMs = 500;

    explicit LocalLumoService(LumoSiteOptions options = {}, ServiceLimits limits = {},
                              QObject* parent = nullptr);
    ~LocalLumoService() override;

    // Listens on 127.0.0.1 only; port 0 takes any free port. False when the port is taken.
    bool Start(quint16 port = 0);
    void Stop();
    bool IsListening() const;
    quint16 Port() const;

    // Sends the browser's requests for the nine Lumo hosts here by adding the mapping to
    // QTWEBENGINE_CHROMIUM_FLAGS. Call after Start() and before the first web engine profile,
    // page or view is made; the engine reads the variable once, when it starts.
    void ApplyToWebEngine() const;

    // The same mapping as one argument for after --webEngineArgs, for a program that builds
    // its command line before QApplication; ignored while QTWEBENGINE_CHROMIUM_FLAGS is set.
    QStringList ChromiumArguments() const;

    LumoSite& Site() { return site_; }

    int ConnectionCount() const { return static_cast<int>(connections_.size()); }
    // Bytes held for all connections: answers not yet sent and requests not yet parsed.
    std::size_t BufferedBytes() const;

  signals:
    // After each answer: the Host header and the request's target, as they came.
    void answered(const QString& host, const QString& target, int status);

  private:
    struct Connection;

    void Accept();
    void Read(QTcpSocket* socket);
    void StartRequestDeadline(Connection& connection);
    void Forget(QTcpSocket* socket);
    void CloseOldestWaiting();

    LumoSite site_;
    ServiceLimits limits_;
    QTcpServer server_;
    std::unordered_map<QTcpSocket*, std::unique_ptr<Connection>> connections_;
};

}  // namespace heronfarm
