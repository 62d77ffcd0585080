#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace kalio::testing {

// One request as the server received it.
struct HttpRequest {
  QByteArray method;
  QByteArray target;  // exactly as sent, percent-encoding included
  QString path;       // the target's path, decoded, slashes as sent
  QMap<QByteArray, QByteArray> headers;  // names in lower case
};

// What the server does wrong for one path.
enum class HttpFault {
  None,
  ErrorStatus,    // answers with the fault's status and body
  TruncatedBody,  // announces the whole body, sends half of it and closes the connection
  Stall,          // sends the headers and half the body, then nothing until stopped
  Redirect,       // answers with the fault's status and a Location header
};

// A small HTTP/1.1 server on 127.0.0.1 for tests and demos: resources in memory or on disk, an
// optional folder, and faults switched per path. Every request is recorded. Like common web
// servers it merges repeated slashes before it looks a path up: the site's URLs carry "//", which
// Qt's HTTP stack collapses on the wire and curl sends as written. Configure it from the thread that
// created it; with its own thread it keeps answering while that thread blocks.
class HttpTestServer {
 public:
  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Listens on 127.0.0.1; port 0 takes a free one.
  bool start(quint16 port = 0, bool ownThread = false);
  void stop();
  quint16 port() const;
  // "http://127.0.0.1:PORT", without a trailing slash.
  QString origin() const;

  void setResource(const QString& path, const QByteArray& body,
                   const QByteArray& contentType = "application/octet-stream");
  // Streams the file from disk at each request, so large files cost no memory.
  void setResourceFile(const QString& path, const QString& localFile,
                       const QByteArray& contentType = "application/octet-stream");
  void removeResource(const QString& path);
  // Paths without a resource of their own are looked up under this folder (empty segments
  // dropped, ".." refused). Empty: none.
  void setFolder(const QString& folder);

  void setFault(const QString& path, HttpFault fault, int status = 0, const QByteArray& bodyOrLocation = {});
  void clearFaults();

  QList<HttpRequest> requests() const;
  // The paths requested so far, repeated slashes merged.
  QStringList requestedPaths() const;
  void clearRequests();
  // Connections that are open now (a stalled one stays open until its client gives up).
  int openConnections() const;

  struct State;

 private:
  std::shared_ptr<State> m_state;
  QObject* m_engine = nullptr;
  QThread* m_thread = nullptr;
  quint16 m_port = 0;
};

const char* reasonPhrase(int status);
// "//QA//QA520/x" -> "/QA/QA520/x": the form paths are looked up in.
QString mergeSlashes(const QString& path);

}  // namespace kalio::testing
