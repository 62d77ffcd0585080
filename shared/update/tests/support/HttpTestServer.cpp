#include "HttpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

namespace kalio::testing {

namespace {

constexpr int kMaxHeaderBytes = 64 * 1024;
constexpr qint64 kChunk = 256 * 1024;
constexpr qint64 kHighWater = 4 * kChunk;

struct Resource {
  QByteArray body;
  QString file;
  QByteArray contentType;
};

struct Fault {
  HttpFault kind = HttpFault::None;
  int status = 0;
  QByteArray data;
};

QByteArray contentTypeFor(const QString& file) {
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == "ini" || suffix == "txt") return "text/plain";
  if (suffix == "json") return "application/json";
  if (suffix == "png") return "image/png";
  if (suffix == "gif") return "image/gif";
  if (suffix == "jpg" || suffix == "jpeg") return "image/jpeg";
  return "application/octet-stream";
}

}  // namespace

const char* reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

QString mergeSlashes(const QString& path) {
  QString merged;
  merged.reserve(path.size());
  for (const QChar c : path) {
    if (c == '/' && merged.endsWith('/')) continue;
    merged += c;
  }
  return merged;
}

struct HttpTestServer::State {
  mutable QMutex mutex;
  QMap<QString, Resource> resources;
  QMap<QString, Fault> faults;
  QString folder;
  QList<HttpRequest> requests;
  int openConnections = 0;
};

namespace {

// One connection: reads one request, answers it, closes. Lives on the engine's thread.
class Connection : public QObject {
 public:
  Connection(QTcpSocket* socket, std::shared_ptr<HttpTestServer::State> state)
      : QObject(socket), m_socket(socket), m_state(std::move(state)) {
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this] { refill(); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QMutexLocker lock(&m_state->mutex);
    ++m_state->openConnections;
  }
  ~Connection() override {
    QMutexLocker lock(&m_state->mutex);
    --m_state->openConnections;
  }

 private:
  void onReadyRead() {
    if (m_answered) {
      m_socket->readAll();
      return;
    }
    m_buffer += m_socket->readAll();
    const int end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
      if (m_buffer.size() > kMaxHeaderBytes) answer(400, "text/plain", "request header too large");
      return;
    }
    m_answered = true;
    handle(m_buffer.left(end));
  }

  void handle(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3) {
      answer(400, "text/plain", "malformed request line");
      return;
    }
    HttpRequest request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    const int query = request.target.indexOf('?');
    request.path = QUrl::fromPercentEncoding(query < 0 ? request.target : request.target.left(query));
    for (int i = 1; i < lines.size(); ++i) {
      const int colon = lines[i].indexOf(':');
      if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }

    Resource resource;
    Fault fault;
    bool found = false;
    QString folder;
    {
      QMutexLocker lock(&m_state->mutex);
      m_state->requests.append(request);
      const QString key = mergeSlashes(request.path);
      fault = m_state->faults.value(key);
      found = m_state->resources.contains(key);
      if (found) resource = m_state->resources.value(key);
      folder = m_state->folder;
    }
    if (!found && !folder.isEmpty()) found = lookUpInFolder(folder, request.path, resource);

    if (request.method != "GET" && request.method != "HEAD") {
      answer(400, "text/plain", "only GET is served");
      return;
    }
    switch (fault.kind) {
      case HttpFault::ErrorStatus:
        answer(fault.status ? fault.status : 500, "text/plain", fault.data);
        return;
      case HttpFault::Redirect:
        answer(fault.status ? fault.status : 302, "text/plain", "moved", "Location: " + fault.data + "\r\n");
        return;
      default:
        break;
    }
    if (!found) {
      answer(404, "text/plain", "no such file");
      return;
    }
    if (!resource.file.isEmpty()) {
      m_file = std::make_unique<QFile>(resource.file);
      if (!m_file->open(QIODevice::ReadOnly)) {
        answer(500, "text/plain", "cannot read the file");
        return;
      }
      m_remaining = m_file->size();
    } else {
      m_remaining = resource.body.size();
    }
    const qint64 length = m_remaining;
    writeHead(200, resource.contentType, length);
    if (request.method == "HEAD") {
      m_remaining = 0;
      m_socket->disconnectFromHost();
      return;
    }
    m_body = resource.body;
    if (fault.kind == HttpFault::TruncatedBody || fault.kind == HttpFault::Stall) {
      m_remaining = length / 2;
      m_closeEarly = fault.kind == HttpFault::TruncatedBody;
      m_stall = fault.kind == HttpFault::Stall;
    }
    refill();
  }

  static bool lookUpInFolder(const QString& folder, const QString& path, Resource& resource) {
    QStringList parts;
    for (const QString& segment : path.split('/', Qt::SkipEmptyParts)) {
      if (segment == "..") return false;
      if (segment != ".") parts << segment;
    }
    const QString file = folder + "/" + parts.join('/');
    if (parts.isEmpty() || !QFileInfo(file).isFile()) return false;
    resource.file = file;
    resource.contentType = contentTypeFor(file);
    return true;
  }

  void writeHead(int status, const QByteArray& contentType, qint64 length, const QByteArray& extra = {}) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " " + reasonPhrase(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += extra;
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
  }

  void answer(int status, const QByteArray& contentType, const QByteArray& body, const QByteArray& extra = {}) {
    m_answered = true;
    writeHead(status, contentType, body.size(), extra);
    m_socket->write(body);
    m_socket->disconnectFromHost();
  }

  // Keeps a few chunks queued in the socket: large files stream without being held in memory.
  void refill() {
    while (m_remaining > 0 && m_socket->bytesToWrite() < kHighWater) {
      const qint64 n = qMin(kChunk, m_remaining);
      QByteArray chunk;
      if (m_file) {
        chunk = m_file->read(n);
        if (chunk.isEmpty()) {
          m_socket->abort();
          return;
        }
      } else {
        chunk = m_body.mid(m_offset, int(n));
        m_offset += chunk.size();
      }
      m_remaining -= chunk.size();
      m_socket->write(chunk);
    }
    if (m_remaining == 0 && m_answered && !m_stall && !m_finished) {
      m_finished = true;
      m_socket->disconnectFromHost();
    }
  }

  QTcpSocket* m_socket;
  std::shared_ptr<HttpTestServer::State> m_state;
  QByteArray m_buffer;
  QByteArray m_body;
  std::unique_ptr<QFile> m_file;
  qint64 m_remaining = 0;
  int m_offset = 0;
  bool m_answered = false;
  bool m_closeEarly = false;
  bool m_stall = false;
  bool m_finished = false;
};

class Engine : public QTcpServer {
 public:
  explicit Engine(std::shared_ptr<HttpTestServer::State> state) : m_state(std::move(state)) {
    QObject::connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = nextPendingConnection()) new Connection(socket, m_state);
    });
  }

  void shutDown() {
    close();
    for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
      socket->abort();
      delete socket;
    }
  }

 private:
  std::shared_ptr<HttpTestServer::State> m_state;
};

}  // namespace

HttpTestServer::HttpTestServer() : m_state(std::make_shared<State>()) {}

HttpTestServer::~HttpTestServer() { stop(); }

bool HttpTestServer::start(quint16 port, bool ownThread) {
  stop();
  auto* engine = new Engine(m_state);
  if (ownThread) {
    m_thread = new QThread;
    m_thread->setObjectName("HttpTestServer");
    engine->moveToThread(m_thread);
    m_thread->start();
  }
  bool listening = false;
  QMetaObject::invokeMethod(
      engine, [&] { listening = engine->listen(QHostAddress::LocalHost, port); },
      ownThread ? Qt::BlockingQueuedConnection : Qt::DirectConnection);
  m_engine = engine;
  if (!listening) {
    stop();
    return false;
  }
  m_port = engine->serverPort();
  return true;
}

void HttpTestServer::stop() {
  if (m_engine) {
    auto* engine = static_cast<Engine*>(m_engine);
    if (m_thread) {
      QMetaObject::invokeMethod(engine, [engine] { engine->shutDown(); delete engine; }, Qt::BlockingQueuedConnection);
      m_thread->quit();
      m_thread->wait();
      delete m_thread;
      m_thread = nullptr;
    } else {
      engine->shutDown();
      delete engine;
    }
    m_engine = nullptr;
  }
  m_port = 0;
}

quint16 HttpTestServer::port() const { return m_port; }

QString HttpTestServer::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void HttpTestServer::setResource(const QString& path, const QByteArray& body, const QByteArray& contentType) {
  QMutexLocker lock(&m_state->mutex);
  m_state->resources.insert(mergeSlashes(path), Resource{body, {}, contentType});
}

void HttpTestServer::setResourceFile(const QString& path, const QString& localFile, const QByteArray& contentType) {
  QMutexLocker lock(&m_state->mutex);
  m_state->resources.insert(mergeSlashes(path), Resource{{}, localFile, contentType});
}

void HttpTestServer::removeResource(const QString& path) {
  QMutexLocker lock(&m_state->mutex);
  m_state->resources.remove(mergeSlashes(path));
}

void HttpTestServer::setFolder(const QString& folder) {
  QMutexLocker lock(&m_state->mutex);
  m_state->folder = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

void HttpTestServer::setFault(const QString& path, HttpFault fault, int status, const QByteArray& bodyOrLocation) {
  QMutexLocker lock(&m_state->mutex);
  if (fault == HttpFault::None) {
    m_state->faults.remove(mergeSlashes(path));
  } else {
    m_state->faults.insert(mergeSlashes(path), Fault{fault, status, bodyOrLocation});
  }
}

void HttpTestServer::clearFaults() {
  QMutexLocker lock(&m_state->mutex);
  m_state->faults.clear();
}

QList<HttpRequest> HttpTestServer::requests() const {
  QMutexLocker lock(&m_state->mutex);
  return m_state->requests;
}

QStringList HttpTestServer::requestedPaths() const {
  QStringList paths;
  for (const HttpRequest& request : requests()) paths << mergeSlashes(request.path);
  return paths;
}

void HttpTestServer::clearRequests() {
  QMutexLocker lock(&m_state->mutex);
  m_state->requests.clear();
}

int HttpTestServer::openConnections() const {
  QMutexLocker lock(&m_state->mutex);
  return m_state->openConnections;
}

}  // namespace kalio::testing
