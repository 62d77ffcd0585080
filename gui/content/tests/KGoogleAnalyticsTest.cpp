#include <QtTest>

#include <QTcpServer>
#include <QTcpSocket>

#include "KGoogleAnalytics.h"

namespace {

// Accepts connections on 127.0.0.1, keeps each whole request, and answers them unless told to
// stay silent.
class CollectServer : public QTcpServer {
 public:
  explicit CollectServer(bool answer) : answer_(answer) {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
      }
    });
    listen(QHostAddress::LocalHost);
  }

  QList<QByteArray> bodies;
  QList<QByteArray> heads;

  QUrl url() const { return QUrl(QString("http://127.0.0.1:%1/collect").arg(serverPort())); }

 private:
  void read(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = buffer.left(end);
    const QRegularExpression lengthHeader("content-length: *(\\d+)", QRegularExpression::CaseInsensitiveOption);
    const int length = lengthHeader.match(QString::fromLatin1(head)).captured(1).toInt();
    if (buffer.size() < end + 4 + length) return;
    heads << head;
    bodies << buffer.mid(end + 4, length);
    buffer.clear();
    if (answer_) socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  }

  bool answer_;
  QHash<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace

class KGoogleAnalyticsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    qunsetenv("KALIO_ANALYTICS_URL");
    qunsetenv("KALIO_ANALYTICS_TID");
  }

  void hitsArePageViewsWithAFreshClientIdEach() {
    CollectServer server(true);
    qputenv("KALIO_ANALYTICS_URL", server.url().toString().toUtf8());
    qputenv("KALIO_ANALYTICS_TID", "UA-1234-5");
    KGoogleAnalytics analytics;
    QVERIFY(analytics.CollectFunctionUsage("QA520QC", "RGB", "Rainbow"));
    QVERIFY(analytics.CollectFunctionUsage("QA520", "[Kalio Display Controller 2.0] set Brightness", "70"));
    QCOMPARE(server.bodies.size(), 2);

    const QRegularExpression shape(
        "^v=1&t=pageview&tid=UA-1234-5&cid=([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})"
        "&dp=kalio%2Fapplication%2FKalioCenter%2F(.*)$");
    const auto first = shape.match(QString::fromUtf8(server.bodies[0]));
    const auto second = shape.match(QString::fromUtf8(server.bodies[1]));
    QVERIFY2(first.hasMatch(), server.bodies[0]);
    QVERIFY2(second.hasMatch(), server.bodies[1]);
    QCOMPARE(first.captured(2), QString("QA520QC%2FRGB%2FRainbow"));
    QCOMPARE(second.captured(2), QString("QA520%2F[Kalio Display Controller 2.0] set Brightness%2F70"));
    QVERIFY(first.captured(1) != second.captured(1));
    QVERIFY(server.heads[0].startsWith("POST /collect HTTP/1.1"));
    QVERIFY(server.heads[0].toLower().contains("content-type: text/html; charset=utf-8"));
  }

  void payloadIsByteForByte() {
    QCOMPARE(KGoogleAnalytics::payload("UA-1-1", "c", "QA530U", "Hertz Limiter", "144Hz"),
             QByteArray("v=1&t=pageview&tid=UA-1-1&cid=c&dp=kalio%2Fapplication%2FKalioCenter%2FQA530U%2FHertz "
                        "Limiter%2F144Hz"));
  }

  void anUnreachableOrSilentEndpointDoesNotHoldTheCallerForLong() {
    CollectServer silent(false);
    qputenv("KALIO_ANALYTICS_URL", silent.url().toString().toUtf8());
    KGoogleAnalytics analytics;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(analytics.CollectFunctionUsage("QA520", "mode", "3"));
    QVERIFY(timer.elapsed() < KGoogleAnalytics::kTimeoutMs + 5000);
    QCOMPARE(silent.bodies.size(), 1);

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("KALIO_ANALYTICS_URL", QString("http://127.0.0.1:%1/collect").arg(port).toUtf8());
    KGoogleAnalytics refused;
    QVERIFY(refused.CollectFunctionUsage("QA520", "mode", "3"));
  }

  void reportsCanBeSwitchedOff() {
    qputenv("KALIO_ANALYTICS_URL", "off");
    KGoogleAnalytics analytics;
    QVERIFY(analytics.endpoint().isEmpty());
    QVERIFY(analytics.CollectFunctionUsage("QA520", "mode", "3"));
  }
};

QTEST_GUILESS_MAIN(KGoogleAnalyticsTest)
#include "KGoogleAnalyticsTest.moc"
