// KBackendSystem against a local content service: which answers update the banner texts, which
// leave them alone, and what is logged on the way.
#include <QSignalSpy>
#include <QtTest>

#include "KBackendSystem.h"
#include "LogCapture.h"
#include "MakerSite.h"

using kalio::testing::HttpFault;
using kalio::testing::LogCapture;
using kalio::testing::MakerSite;

class KBackendSystemTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(m_site.start());
    m_site.exportEnvironment();
    QCOMPARE(KBackendSystem::contentUrl(), m_site.contentBaseUrl() + "/kalio_api/api/kalio/global/display-controllers");
  }

  void init() {
    m_site.server().clearFaults();
    m_site.server().clearRequests();
    // Every case starts from the same known texts.
    m_site.setBannerAnswer(MakerSite::bannerJson({"L.png", "Large", "https://l"}, {"U.png", "Upper", "https://u"},
                                                 {"D.png", "Lower", "https://d"}));
    QVERIFY(fetch());
  }

  void contentHostDefaultsToTheMakersService() {
    const QByteArray saved = qgetenv(MakerSite::ContentBaseVariable);
    qunsetenv(MakerSite::ContentBaseVariable);
    QCOMPARE(KBackendSystem::contentUrl(),
             QString("https://content.kalio.example/kalio_api/api/kalio/global/display-controllers"));
    qputenv(MakerSite::ContentBaseVariable, saved);
  }

  void aFullAnswerFillsTheNineTexts() {
    m_site.setBannerAnswer(MakerSite::bannerJson({"l2.png", "Large 2", "https://l2"}, {"u2.png", "Upper 2", "https://u2"},
                                                 {"d2.png", "Lower 2", "https://d2"}));
    LogCapture log;
    QVERIFY(fetch());
    QCOMPARE(texts(), (QStringList{"l2.png", "Large 2", "https://l2", "u2.png", "Upper 2", "https://u2", "d2.png",
                                   "Lower 2", "https://d2"}));
    const auto request = m_site.server().requests().last();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray(KBackendSystem::ContentPath));
    QCOMPARE(log.lines().filter(QRegularExpression("^(UpdateBackendSystemStatus|requestFinished|status code|reason|"
                                                   "jsonResponse|QJsonParseError|backend system)")),
             (QStringList{"UpdateBackendSystemStatus : ", "requestFinished : ", "status code= 200",
                          "status code= 200", "reason= \"OK\"", "jsonResponse json_error :  0",
                          "QJsonParseError::NoError", "backend system infomation already updated"}));
  }

  void aGroupThatIsNoObjectKeepsItsTexts() {
    m_site.setBannerAnswer("{\"group-1\": {\"image\": \"l3.png\", \"title\": \"Large 3\", \"link\": \"https://l3\"},"
                           " \"group-2\": \"not a group\","
                           " \"group-3\": {\"image\": 7, \"title\": \"Lower 3\"}}");
    QVERIFY(fetch());
    // A member that is missing or no string empties its text.
    QCOMPARE(texts(), (QStringList{"l3.png", "Large 3", "https://l3", "U.png", "Upper", "https://u", "", "Lower 3", ""}));
  }

  // Answers that update nothing: the texts stay as they were and the result is false.
  void answersThatChangeNothing_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("logged");
    const QByteArray full = MakerSite::bannerJson({"x", "x", "x"}, {"x", "x", "x"}, {"x", "x", "x"});
    QTest::newRow("only groups 2 and 3")
        << int(HttpFault::None) << 0 << QByteArray("{\"group-2\": {\"title\": \"x\"}, \"group-3\": {\"title\": \"x\"}}")
        << "backend answer holds no banner content";
    QTest::newRow("HTTP error with a body") << int(HttpFault::ErrorStatus) << 500 << full << "Failed:  ";
    QTest::newRow("bad JSON") << int(HttpFault::None) << 0 << QByteArray("{\"group-1\": {\"title\": ") << "json_error :  ";
    QTest::newRow("not an object") << int(HttpFault::None) << 0 << QByteArray("[1, 2]") << "no banner content";
    QTest::newRow("huge body") << int(HttpFault::None) << 0 << QByteArray(3 * 1024 * 1024, ' ') << "larger than";
    // Qt reports a short body as a closed connection or not at all; then the JSON is broken.
    QTest::newRow("truncated body") << int(HttpFault::TruncatedBody) << 0 << full << "^(Failed|jsonResponse json_error :  [^0])";
  }
  void answersThatChangeNothing() {
    QFETCH(int, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, logged);
    m_site.setBannerAnswer(body);
    m_site.server().setFault(MakerSite::BannerPath, HttpFault(fault), status, body);
    const QStringList before = texts();
    LogCapture log;
    QVERIFY(!fetch());
    QCOMPARE(texts(), before);
    QVERIFY2(!log.lines().filter(QRegularExpression(logged, QRegularExpression::CaseInsensitiveOption)).isEmpty(),
             qPrintable(logged));
    if (status) {
      QVERIFY(log.has(QString("status code= %1").arg(status)));
      QVERIFY(log.has("reason= \"Internal Server Error\""));
    }
  }

  void textUpToTheFirstNulByte() {
    QByteArray body = MakerSite::bannerJson({"l4.png", "Large 4", "https://l4"}, {"u", "u", "u"}, {"d", "d", "d"});
    body += QByteArray("\0trailing garbage", 17);
    m_site.setBannerAnswer(body);
    QVERIFY(fetch());
    QCOMPARE(KBackendSystem::instance()->largeTitle(), QString("Large 4"));
  }

 private:
  // One request; the result of its one FinishBackendSystemUpdate.
  static bool fetch() {
    QSignalSpy finished(KBackendSystem::instance(), &KBackendSystem::FinishBackendSystemUpdate);
    KBackendSystem::instance()->request();
    if (!finished.wait(10000) || finished.count() != 1) return false;
    return finished.first().first().toBool();
  }

  static QStringList texts() {
    const KBackendSystem* b = KBackendSystem::instance();
    return {b->largeImage(), b->largeTitle(), b->largeLink(), b->upsmallImage(), b->upsmallTitle(),
            b->upsmallLink(), b->downsmallImage(), b->downsmallTitle(), b->downsmallLink()};
  }

  MakerSite m_site;
};

QTEST_GUILESS_MAIN(KBackendSystemTest)
#include "KBackendSystemTest.moc"
