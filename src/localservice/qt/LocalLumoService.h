#pragma once

#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <memory>
#include <unordered_map>

#include "localservice/LumoSite.h"

class QTcpSocket;

namespace heronfarm {

// The Lumo service's pages over HTTP/1.1 on 127.0.0.1, for the browser panes and the tests.
class LocalLumoService : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxConnections = 64;
    static constexpr int kIdleTimeoutMs = 60'000;
    // After refusing a request, input is read and dropped this long before closing, so that
    // the close does not reset the connection and lose the answer.
    static constexpr int kLingerMs = 500;

    explicit LocalLumoService(LumoSiteOptions options = {}, QObject* parent = nullptr);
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

  private:
    struct Connection;

    void Accept();
    void Read(QTcpSocket* socket);
    void Forget(QTcpSocket* socket);

    LumoSite site_;
    QTcpServer server_;
    std::unordered_map<QTcpSocket*, std::unique_ptr<Connection>> connections_;
};

}  // namespace heronfarm
