#include <QtTest>

#include "ChromaListener.h"
#include "KRGBManager.h"
#include "LightingWorlds.h"
#include "kalio/sim/machine.h"

namespace {

using Colour = std::array<uint8_t, 3>;

// A simulated machine installed for one test, on the real clock (the audio threads run).
class World {
 public:
  explicit World(const char* description) {
    kalio::sim::World world;
    std::string error;
    kalio::sim::ParseWorld(nlohmann::json::parse(description), "", world, error);
    machine_ = kalio::sim::Machine::Create(std::move(world));
    machine_->Install();
    LedDeviceIndex = 0;
  }
  ~World() { kalio::platform::Install(nullptr); }
  kalio::sim::Lighting& lighting() { return machine_->lighting(); }

 private:
  std::shared_ptr<kalio::sim::Machine> machine_;
};

Colour LatestColour(kalio::sim::Lighting& lighting, size_t controller) {
  const auto received = lighting.Received(controller);
  return received.latestEffect ? received.latestEffect->zones[0].color : Colour{};
}

}  // namespace

class KRGBManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void setRGBTakesTheLowByteOfEachDecimalText() {
    World world(R"({"monitors": [{"model": "QA520"}]})");
    KRGBManager manager;
    manager.init({"QA520"});
    QTest::ignoreMessage(QtDebugMsg, "Set RGB: 255 128 x");
    QTest::ignoreMessage(QtDebugMsg, "Set Nuvonton RGB Led success");
    manager.setRGB("255", "128", "x");
    QCOMPARE(LatestColour(world.lighting(), 0), (Colour{255, 128, 0}));
    QCOMPARE(world.lighting().Received(0).latestEffect->zones[0].effect, 0x01);

    manager.setRGB("300", "70000", "-1");
    QCOMPARE(LatestColour(world.lighting(), 0), (Colour{44, 0, 0}));
  }

  void setModeLogsWhetherTheEffectWasShown() {
    World world(lighting_worlds::kQa520AndQa530u);
    KRGBManager manager;
    QTest::ignoreMessage(QtDebugMsg, "name is QA520");
    QTest::ignoreMessage(QtDebugMsg, "KRGBControl New success QA520");
    QTest::ignoreMessage(QtDebugMsg, "name is QA511");
    QTest::ignoreMessage(QtDebugMsg, "KRGBControl New success QA511");
    manager.init({"QA520", "QA511", "QA530U"});
    QCOMPARE(manager.controlCount(), 3);

    QTest::ignoreMessage(QtDebugMsg, "Set RGB mode: Rainbow");
    QTest::ignoreMessage(QtDebugMsg, "Set Nuvonton RGB Led success");
    manager.setMode("Rainbow");
    manager.setCurrentIndex(2);
    manager.setMode("Rainbow");
    QCOMPARE(world.lighting().Received(0).latestEffect->zones[1].effect, 0x07);
    QCOMPARE(world.lighting().Received(1).latestEffect->zones[0].effect, 0x12);

    manager.setCurrentIndex(1);  // no lighting on that monitor
    QTest::ignoreMessage(QtDebugMsg, "Set Nuvonton RGB Led Failed");
    manager.setMode("Solid");

    manager.setCurrentIndex(0);
    manager.setRazerChroma(true);  // still sent, but the monitor follows the broadcast
    QTest::ignoreMessage(QtDebugMsg, "Set Nuvonton RGB Led Failed");
    manager.setMode("Kalio");
    QCOMPARE(world.lighting().Received(0).latestEffect->zones[0].effect, 0x0A);

    manager.setCurrentIndex(7);
    QTest::ignoreMessage(QtWarningMsg, "no lighting control at index 7");
    QTest::ignoreMessage(QtDebugMsg, "Set Nuvonton RGB Led Failed");
    manager.setMode("Solid");
  }

  void theBroadcastColourReachesEveryFollowingMonitor() {
    World world(R"({"monitors": [{"model": "QA520"}, {"model": "QA520"}, {"model": "QA530Q"}]})");
    auto manager = std::make_unique<KRGBManager>();
    manager->init({"QA520", "QA520", "QA530Q"});
    manager->setCurrentIndex(0);
    manager->setRazerChroma(true);
    manager->setCurrentIndex(2);
    manager->setRazerChroma(true);
    manager->setCurrentIndex(1);  // the focused one stays Normal

    ChromaListener::setColourSink([&](int r, int g, int b) { manager->setChromaColour(r, g, b); });
    ChromaListener listener;
    QCOMPARE(listener.init(), 0);
    world.lighting().SetChroma(true, {0x00, 0x53, 0xF7});
    QVERIFY(WaitUntil([&] { return world.lighting().Received(2).effectReports >= 2; }));
    QCOMPARE(listener.uninit(), 0);
    ChromaListener::setColourSink(nullptr);

    QCOMPARE(LatestColour(world.lighting(), 0), (Colour{0x00, 0x53, 0xF7}));
    QCOMPARE(world.lighting().Received(0).latestEffect->zones[0].effect, 0x01);
    QCOMPARE(LatestColour(world.lighting(), 2), (Colour{0x00, 0x53, 0xF7}));
    QCOMPARE(world.lighting().Received(2).latestEffect->zones[0].effect, 0x11);
    QCOMPARE(world.lighting().Received(1).effectReports, uint64_t{0});
    QVERIFY(!manager->control(1)->isChroma() && manager->control(1)->isStreaming());

    // Leaving the following state streams levels again.
    manager->setCurrentIndex(0);
    manager->setRazerChroma(false);
    const uint64_t levels = world.lighting().Received(0).levelReports;
    QVERIFY(WaitUntil([&] { return world.lighting().Received(0).levelReports > levels + 2; }));
  }

  void destroyingTheManagerWaitsForTheAudioThreads() {
    World world(lighting_worlds::kQa520AndQa530u);
    for (int round = 0; round < 5; ++round) {
      LedDeviceIndex = 0;
      auto manager = std::make_unique<KRGBManager>();
      manager->init({"QA520", "QA530U"});
      QVERIFY(WaitUntil([&] { return manager->control(0)->isStreaming() && manager->control(1)->isStreaming(); }));
      manager->setMode("Jazz");
      manager.reset();
    }
  }
};

QTEST_GUILESS_MAIN(KRGBManagerTest)
#include "KRGBManagerTest.moc"
