// The real pages in a real window, on a simulated machine, driven with the mouse and the keyboard
// as a person would drive them. Each case runs in a process of its own (see CMakeLists.txt), so the
// process-wide parts of the program start fresh.
#include <QtTest>

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "CoreTestWorld.h"
#include "KDCManager.h"
#include "KQmlFallback.h"
#include "LedReports.h"
#include "MakerSite.h"
#include "UpdateSite.h"
#include "kalio/sim/lighting.h"

namespace {

// What the program logged, from every thread (the update checks log from their own).
QMutex messagesMutex;
QStringList messages;

QtMessageHandler previousHandler = nullptr;

void collectMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  {
    QMutexLocker lock(&messagesMutex);
    messages << text;
  }
  if (previousHandler) previousHandler(type, context, text);
}

bool logged(const QString& text) {
  QMutexLocker lock(&messagesMutex);
  for (const QString& m : messages) {
    if (m.contains(text)) return true;
  }
  return false;
}

const char kQA520[] = R"({"model": "QA520", "serial": "KAL52000001", "position": [0, 0], "primary": true})";
const char kQA530U[] = R"({"model": "QA530U", "serial": "KAL530U0002", "position": [2560, 0]})";

}  // namespace

class KalioCenterWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<CoreTestWorld> world_;
  std::unique_ptr<QTemporaryDir> app_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;

  // A machine with these monitors, an application folder whose configuration says whether the
  // terms were accepted, and the main page loaded in its window.
  bool open(const QString& monitors, bool termsAccepted = true) {
    world_ = std::make_unique<CoreTestWorld>(monitors);
    app_ = std::make_unique<QTemporaryDir>();
    UpdateSite::setApplicationDirectory(app_->path());
    QFile config(app_->filePath("DownloadConfig.ini"));
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write("version=1.5.0.4\r\nis_test=false\r\n");
    if (termsAccepted) config.write("agree_term_of_use=true\r\n");
    config.close();

    engine_ = std::make_unique<QQmlApplicationEngine>();
    addQmlFallbackImportPath(*engine_);
    engine_->load(QUrl("qrc:/Resources/main.qml"));
    if (engine_->rootObjects().isEmpty()) return false;
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    return window_ && QTest::qWaitForWindowExposed(window_);
  }

  KDCManager* manager() const { return window_->findChild<KDCManager*>(); }

  static QQuickItem* findItem(QQuickItem* from, const QString& name) {
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
  }

  // The item of that name that a person could see now.
  QQuickItem* item(const QString& name) const {
    std::function<QQuickItem*(QQuickItem*)> visit = [&](QQuickItem* from) -> QQuickItem* {
      if (!from->isVisible()) return nullptr;
      if (from->objectName() == name) return from;
      for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = visit(child)) return found;
      }
      return nullptr;
    };
    return visit(window_->contentItem());
  }

  QPoint centreOf(QQuickItem* target) const {
    return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
  }

  // Clicks the visible item of that name in its middle (or at `at`, a fraction of its width).
  bool click(const QString& name, qreal at = 0.5) {
    QQuickItem* target = item(name);
    if (!target) {
      qWarning() << "nothing visible called" << name;
      return false;
    }
    const QPoint point = target->mapToScene(QPointF(target->width() * at, target->height() / 2)).toPoint();
    QTest::mouseMove(window_, point);
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, point);
    return true;
  }

  bool isShown(const QString& name) const { return item(name) != nullptr; }

  static QQuickItem* textItem(QQuickItem* from, const QString& text) {
    if (from->isVisible() && from->property("text").toString() == text) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = textItem(child, text)) return found;
    }
    return nullptr;
  }

  // Keeps what the window shows now for a person to look at, in the build tree.
  void keepScreenshot(const QString& name) {
    QTest::qWait(700);  // let animations and pictures settle
    QDir().mkpath(KALIO_SCREENSHOT_DIR);
    const QImage image = window_->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QString(KALIO_SCREENSHOT_DIR) + "/" + name + ".png"));
  }

  int valueOn(size_t monitor, quint8 code) { return world_->valueOn(monitor, code); }

  // The first bytes of the effect report the LED controller of `monitor` received last, in hex;
  // empty while it has received none.
  QByteArray latestEffect(size_t monitor) {
    kalio::sim::Lighting& lighting = world_->machine().lighting();
    const std::optional<kalio::sim::LedEffect> effect =
        lighting.Received(size_t(lighting.ControllerOfMonitor(monitor))).latestEffect;
    return effect ? QByteArray(reinterpret_cast<const char*>(effect->bytes.data()), int(effect->bytes.size())).toHex()
                  : QByteArray();
  }

  static QByteArray effectReport(LedFamily family, const char* mode, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0) {
    const std::vector<uint8_t> report = BuildEffectReport(family, mode, r, g, b);
    return QByteArray(reinterpret_cast<const char*>(report.data()), 16).toHex();
  }

 private slots:
  void initTestCase() {
    previousHandler = qInstallMessageHandler(collectMessage);
    qputenv("KALIO_ANALYTICS_URL", "off");
    // Nothing is offered unless a case says so: requests go to a port nobody listens on.
    qputenv("KALIO_DOWNLOAD_BASE_URL", "http://127.0.0.1:9/");
    qputenv("KALIO_CONTENT_BASE_URL", "http://127.0.0.1:9");
    qApp->setQuitOnLastWindowClosed(false);
    qmlRegisterType<KDCManager>("KDCManager", 1, 0, "KDCManager");
  }

  void cleanup() {
    // Whatever a case did, the pages ran without script errors or binding loops.
    for (const char* fault : {"TypeError", "ReferenceError", "Binding loop", "Unable to assign", "is not a function"}) {
      QVERIFY2(!logged(fault), fault);
    }
    engine_.reset();
    window_ = nullptr;
    world_.reset();
    UpdateSite::setApplicationDirectory({});
    QMutexLocker lock(&messagesMutex);
    messages.clear();
  }

  void withoutFamilyMonitorTheWarningClosesTheWindow() {
    QVERIFY(open(R"({"name": "OFFICE 24", "manufacturer": "OFC", "product_code": 4660, "serial": "OF24A0001"})"));
    QTRY_VERIFY(isShown("warningPopup"));
    QVERIFY(isShown("mask"));
    keepScreenshot("no-monitor-warning");
    QVERIFY(click("confirmButton"));
    QTRY_VERIFY(!window_->isVisible());
    QVERIFY(logged("KDC is closing by warning popup"));
  }

  void termsOfUseUntilAccepted() {
    QVERIFY(open(kQA520, false));
    QTRY_VERIFY(isShown("termsOfUse"));
    QVERIFY(logged("show TermOfUse"));
    keepScreenshot("terms-of-use");
    QVERIFY(!item("finishButton")->isEnabled());  // a choice comes first
    QVERIFY(click("acceptChoice", 0.05));
    QTRY_VERIFY(item("finishButton")->isEnabled());
    QVERIFY(click("finishButton"));
    QTRY_VERIFY(!isShown("termsOfUse"));
    QVERIFY(!isShown("mask"));
    QSettings config(app_->filePath("DownloadConfig.ini"), QSettings::IniFormat);
    QCOMPARE(config.value("agree_term_of_use").toString(), QString("true"));
  }

  void decliningTheTermsQuits() {
    QVERIFY(open(kQA520, false));
    QTRY_VERIFY(isShown("termsOfUse"));
    QVERIFY(click("declineChoice", 0.05));
    QVERIFY(click("finishButton"));
    QTRY_VERIFY(logged("QuitProgram() is called"));
    QSettings config(app_->filePath("DownloadConfig.ini"), QSettings::IniFormat);
    QVERIFY(!config.contains("agree_term_of_use"));
  }

  void acceptedTermsAreNotShownAgain() {
    QVERIFY(open(kQA520, true));
    QVERIFY(!isShown("termsOfUse"));
    QVERIFY(logged("hide TermOfUse"));
    keepScreenshot("display-mode");
  }

  void choosingAPictureModeWritesIt() {
    QVERIFY(open(kQA520));
    QCOMPARE(valueOn(0, 0xDC), 0);
    QVERIFY(click("mode FPS"));
    QTRY_COMPARE(valueOn(0, 0xDC), 3);
    QTRY_VERIFY(!isShown("mask"));
    QCOMPARE(manager()->getCurrentMode(), 3);
  }

  void brightnessSliderAndArrowsWriteBrightness() {
    QVERIFY(open(kQA520));
    QVERIFY(click("vcpItem Image Adjust"));
    QTRY_VERIFY(isShown("slider"));
    keepScreenshot("display-image-adjust");
    const int before = valueOn(0, 0x10);
    QVERIFY(click("stepUp"));
    QTRY_COMPARE(valueOn(0, 0x10), before + 1);
    QVERIFY(click("stepDown"));
    QTRY_COMPARE(valueOn(0, 0x10), before);

    // A click on the slider's track moves the handle there; the value is written when it is let go.
    QVERIFY(click("slider", 0.3));
    QTRY_VERIFY(valueOn(0, 0x10) != before);
    const int written = valueOn(0, 0x10);
    QVERIFY2(written > 15 && written < 45, qPrintable(QString::number(written)));
    QCOMPARE(item("slider")->property("value").toInt(), written);
    QCOMPARE(manager()->getVcpvalueByName("Brightness"), written);
    // The slider has the keyboard after a click on it; the arrow keys step it.
    QTest::keyClick(window_, Qt::Key_Right);
    QTRY_COMPARE(valueOn(0, 0x10), written + 1);
    QTRY_COMPARE(item("imageAdjust Brightness")->property("valueText").toString(), QString::number(written + 1));
  }

  void warmColourTemperatureWritesFour() {
    QVERIFY(open(kQA520));
    QVERIFY(click("vcpItem Image Adjust"));
    QVERIFY(click("imageAdjust Color Temperature"));
    QTRY_VERIFY(isShown("optionCombo"));
    QQuickItem* combo = item("optionCombo");
    QCOMPARE(combo->property("currentText").toString(), QString("Native"));
    keepScreenshot("display-colour-temperature");

    // The combo box opens its list in a window of its own; "Warm" is clicked there.
    QVERIFY(click("optionCombo"));
    QQuickWindow* popup = nullptr;
    QTRY_VERIFY((popup = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow())) && popup != window_);
    QQuickItem* warm = nullptr;
    QTRY_VERIFY((warm = textItem(popup->contentItem(), "Warm")) != nullptr);
    const QPoint at = warm->mapToScene(QPointF(warm->width() / 2, warm->height() / 2)).toPoint();
    QTest::mouseMove(popup, at);
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, at);

    QTRY_COMPARE(valueOn(0, 0x14), 4);
    QTRY_VERIFY(!isShown("mask"));
    QCOMPARE(combo->property("currentText").toString(), QString("Warm"));
    QCOMPARE(manager()->getVcpOptionValueByName("Color Temperature"), QString("Warm"));
    // The monitor was read again after the change, and the page shows what it holds.
    QVERIFY(world_->sleepsOf(KDCManager::kOptionResyncWaitMs) >= 1);
    QCOMPARE(item("imageAdjust Color Temperature")->property("valueText").toString(), QString("Warm"));
  }

  void unreadableSettingsAreDisabled() {
    QVERIFY(open(R"({"model": "QA520", "serial": "KAL52000001", "ddc": false})"));
    for (const char* entry : {"vcpItem Mode", "vcpItem Visual Setting", "vcpItem Image Adjust"}) {
      QVERIFY2(item(entry) && !item(entry)->isEnabled(), entry);
    }
    QVERIFY(isShown("noSettingsNotice"));
    QVERIFY(!isShown("mode FPS"));
    keepScreenshot("display-unreadable");
  }

  void visualSettingsFollowTheModel() {
    QVERIFY(open(kQA530U));
    QVERIFY(click("vcpItem Visual Setting"));
    QTRY_VERIFY(isShown("visualSetting FreeSync Premium Pro"));
    // The QA530U calls its adaptive sync "FreeSync Premium Pro".
    QVERIFY(!item("visualSetting Adaptive Sync")->isEnabled());
    QVERIFY(item("visualSetting HDR")->isEnabled());
    keepScreenshot("display-visual-setting");
    QVERIFY(click("visualSetting HDR"));
    QVERIFY(click("value On"));
    QTRY_COMPARE(valueOn(0, 0xE7), 1);
    QTRY_VERIFY(!isShown("mask"));
  }

  void monitorChooserMovesTheFocus() {
    QVERIFY(open(QString(kQA520) + ", " + kQA530U));
    QCOMPARE(manager()->model(), QString("QA520"));
    QVERIFY(click("monitorButton"));
    QTRY_VERIFY(isShown("monitorChooser"));
    keepScreenshot("monitor-chooser");

    // Pointing at a monitor names it on its own screen, at its place on the desktop.
    QTest::mouseMove(window_, centreOf(item("monitor 1")));
    QPointer<QWindow> preview;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
      if (w->objectName() == "monitorPreview") preview = w;
    }
    QVERIFY(preview);
    QTRY_VERIFY(preview->isVisible());
    QCOMPARE(preview->title(), QString("QA530U"));
    QCOMPARE(preview->x(), manager()->getMonitorPositionXbyIndex(1) + 40);
    QCOMPARE(manager()->getMonitorPositionXbyIndex(1), 2560);

    QVERIFY(click("monitor 1"));
    QTRY_VERIFY(!preview || !preview->isVisible());
    QTRY_COMPARE(manager()->focusIndex(), 1);
    QCOMPARE(manager()->model(), QString("QA530U"));
    QVERIFY(!isShown("monitorChooser"));
    QVERIFY(logged("KMultiMonitorPage, MonitorIndexChanged "));
    QTRY_COMPARE(item("focusedModel")->property("text").toString(), QString("QA530U"));

    // Settings now go to the second monitor.
    QVERIFY(click("vcpItem Image Adjust"));
    QTRY_VERIFY(isShown("stepUp"));
    const int before = valueOn(1, 0x10);
    QVERIFY(click("stepUp"));
    QTRY_COMPARE(valueOn(1, 0x10), before + 1);
  }

  void lightingFollowsThePage() {
    QVERIFY(open(R"({"model": "QA520", "serial": "KAL52000001", "led": true})"));
    QVERIFY(click("navRgb"));
    QTRY_VERIFY(isShown("rgbOff"));
    QVERIFY(click("rgbOff"));
    QTRY_COMPARE(latestEffect(0), effectReport(LedFamily::Feature, "Disable"));
    QVERIFY(logged("rgb off clicked"));

    QVERIFY(click("rgbMode Rainbow"));
    QTRY_COMPARE(latestEffect(0), effectReport(LedFamily::Feature, "Rainbow"));
    QCOMPARE(item("previewImage")->property("source").toUrl(),
             QUrl("qrc:/Resources/images/QA 520_gif/Mode_Rainbow-cycle_370x405.gif"));

    QVERIFY(click("swatch #FF0000"));
    QTRY_COMPARE(latestEffect(0), effectReport(LedFamily::Feature, "Solid", 255, 0, 0));

    // "On" starts the rainbow again.
    QVERIFY(click("rgbOn"));
    QTRY_COMPARE(latestEffect(0), effectReport(LedFamily::Feature, "Rainbow", 255, 0, 0));
    QVERIFY(logged("rgb on clicked"));
    keepScreenshot("rgb");
  }

  void theQA520QCHasItsOwnEffects() {
    QVERIFY(open(R"({"model": "QA520QC", "serial": "KAL520QC001", "led": true})"));
    QVERIFY(click("navRgb"));
    QTRY_VERIFY(isShown("rgbMode Warp Speed"));
    QVERIFY(isShown("rgbMode Music Pulse"));
    QVERIFY(!isShown("rgbMode Waterfall"));
    QVERIFY(click("rgbMode Warp Speed"));
    QTRY_COMPARE(latestEffect(0), effectReport(LedFamily::QA520QC, "Warp Speed"));
    QCOMPARE(item("previewImage")->property("source").toUrl(),
             QUrl("qrc:/Resources/images/QA520QC_gif/QA520QC_Wrap-Speed.gif"));
    keepScreenshot("rgb-qa520qc");
  }

  void theSiteOffersUpdatesAndBanners() {
    kalio::testing::MakerSite site;
    QVERIFY(site.start(0, true));
    site.exportEnvironment();
    site.offerSoftware(kalio::testing::MakerSite::Site::Formal, "1.6.0", {{"KalioCenterSetup.exe", "setup"}});
    site.offerFirmware(kalio::testing::MakerSite::Site::Formal, "QA520", 600);
    const QString picture = site.contentBaseUrl() + "/large.png";
    site.setBannerAnswer(kalio::testing::MakerSite::bannerJson({picture, "Large from the site", "https://large.example/"},
                                                               {"", "Upper from the site", "https://upper.example/"},
                                                               {"", "Lower from the site", "https://lower.example/"}));
    QVERIFY(open(kQA520));

    // A stand-in updater that notes how it was started.
    const QString launched = app_->filePath("launched.txt");
    QFile updater(app_->filePath("Relaunchor"));
    QVERIFY(updater.open(QIODevice::WriteOnly));
    updater.write("#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/launched.txt\"\n");
    updater.close();
    QVERIFY(updater.setPermissions(updater.permissions() | QFileDevice::ExeOwner));
    auto launches = [&] {
      QFile file(launched);
      return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                            : QStringList();
    };

    // The software notice comes first, the firmware notice behind it.
    QTRY_VERIFY_WITH_TIMEOUT(isShown("Software Update Notice"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(manager()->hasFirmwareNewVersion(), 20000);
    keepScreenshot("update-notice");
    QVERIFY(click("updateNowButton"));
    QTRY_COMPARE(launches(), QStringList({"Software"}));
    QVERIFY(logged("SW Click Update"));

    QVERIFY(click("noticeCloseButton"));
    QTRY_VERIFY(isShown("Firmware Update Notice"));
    QVERIFY(!isShown("Software Update Notice"));
    QVERIFY(click("updateNowButton"));
    QTRY_COMPARE(launches().value(1), QString("Firmware QA520 KAL52000001 256 600 65062 4150 0 16"));
    QVERIFY(logged("FW Click Update"));
    QVERIFY(click("noticeCloseButton"));
    QTRY_VERIFY(!isShown("mask"));

    // The banners show what the site sent; a picture the site does not have leaves ours.
    QVERIFY(click("navSystem"));
    QTRY_COMPARE(item("largeBanner")->property("title").toString(), QString("Large from the site"));
    QCOMPARE(item("largeBanner")->property("link").toString(), QString("https://large.example/"));
    QCOMPARE(item("upperSmallBanner")->property("title").toString(), QString("Upper from the site"));
    QTRY_VERIFY(item("largeBanner")->property("showingFallback").toBool());
    keepScreenshot("banners");
  }
};

QTEST_MAIN(KalioCenterWindowTest)
#include "KalioCenterWindowTest.moc"
