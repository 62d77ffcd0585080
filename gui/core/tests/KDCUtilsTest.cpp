#include <QtTest>

#include "KDCUtils.h"

using namespace KDCUtils;

// The catalogue checked against the maker's tables: every model's map and option sets, the
// orders the pages and the settings reader rely on, and the lookups' edge cases.
class KDCUtilsTest : public QObject {
  Q_OBJECT

 private:
  static VcpMap mapOf(const QString& model) {
    VcpMap map;
    getMonitorVCPMap(map, model);
    return map;
  }

 private slots:
  void modelNamesInCatalogueOrder() {
    QCOMPARE(modelNames(), (QStringList{"QA510", "QA511", "QA520", "QA520Q", "QA520QC", "QA520QG", "QA521QG",
                                        "QA530Q", "QA530U", "QA531UG"}));
  }

  void vcpMaps_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("map");
    QTest::newRow("QA510") << "QA510" << "A";
    QTest::newRow("QA520") << "QA520" << "B";
    QTest::newRow("QA520Q") << "QA520Q" << "B";
    QTest::newRow("QA530Q") << "QA530Q" << "B";
    QTest::newRow("QA520QC") << "QA520QC" << "C";
    QTest::newRow("QA530U") << "QA530U" << "C";
    QTest::newRow("QA520QG") << "QA520QG" << "RGB";
    QTest::newRow("QA521QG") << "QA521QG" << "RGB";
    QTest::newRow("QA531UG") << "QA531UG" << "RGB";
    QTest::newRow("QA511") << "QA511" << "none";
    QTest::newRow("unknown") << "QA999" << "none";
    QTest::newRow("lower case") << "qa520" << "none";
  }

  void vcpMaps() {
    QFETCH(QString, model);
    QFETCH(QString, map);
    // Feature -> code in maps A, B, C; -1 where the feature is absent.
    const QList<std::tuple<QString, int, int, int>> table = {
        {"RGBonly", 0, 0, 0},
        {"Brightness", 0x10, 0x10, 0x10},
        {"Contrast", 0x12, 0x12, 0x12},
        {"Color Temperature", 0x14, 0x14, 0x14},
        {"Input Selection", -1, 0x60, 0x60},
        {"Gamma", 0x72, 0x72, 0x72},
        {"Sharpness", 0x87, 0x87, 0x87},
        {"Firmware Version", -1, 0xC9, 0xC9},
        {"Mode", 0xDC, 0xDC, 0xDC},
        {"Black Stabilization", 0xE0, 0xE0, 0xE0},
        {"Advanced DCR", -1, 0xE1, 0xE1},
        {"Blue Light Filter", 0xE2, 0xE2, 0xE2},
        {"Response Time", 0xE3, 0xE3, 0xE3},
        {"Hertz Limiter", 0xE5, 0xE5, 0xE5},
        {"HDR", 0xE7, 0xE7, 0xE7},
        {"DerarAvar", 0xE8, -1, -1},
        {"RedaZI", -1, 0xE8, 0xE8},
        {"DudevIdez", 0xE9, -1, -1},
        {"RuvovUder", 0xEA, -1, -1},
        {"Adaptive Sync", 0xED, 0xED, -1},
        {"FreeSync Premium Pro", -1, -1, 0xED},
    };
    VcpMap expected;
    if (map == "RGB") expected.insert("RGBonly", 255);
    if (map == "A" || map == "B" || map == "C") {
      for (const auto& [feature, a, b, c] : table) {
        const int code = map == "A" ? a : (map == "B" ? b : c);
        if (code >= 0) expected.insert(feature, static_cast<quint8>(code));
      }
    }
    const VcpMap actual = mapOf(model);
    QCOMPARE(actual, expected);
    for (const auto& [feature, a, b, c] : table) {
      Q_UNUSED(a) Q_UNUSED(b) Q_UNUSED(c)
      QCOMPARE(int(getVCPCodeByModelname(model, feature)), int(expected.value(feature, 0)));
    }
    QCOMPARE(int(getVCPCodeByModelname(model, "brightness")), 0);
  }

  void mapSizesAndReadOrder() {
    QCOMPARE(mapOf("QA510").size(), 16);
    QCOMPARE(mapOf("QA520").size(), 17);
    QCOMPARE(mapOf("QA530U").size(), 17);
    QStringList order = mapOf("QA520").keys();
    order.removeAll("RGBonly");
    QCOMPARE(order, (QStringList{"Adaptive Sync", "Advanced DCR", "Black Stabilization", "Blue Light Filter",
                                 "Brightness", "Color Temperature", "Contrast", "Firmware Version", "Gamma", "HDR",
                                 "Hertz Limiter", "Input Selection", "Mode", "RedaZI", "Response Time",
                                 "Sharpness"}));
  }

  void optionSets_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("hertz");
    const QStringList base = {"Native", "60Hz", "100Hz", "144Hz"};
    QTest::newRow("QA510") << "QA510" << base + QStringList{"165Hz", "240Hz"};
    QTest::newRow("QA520") << "QA520" << base + QStringList{"180Hz", "240Hz"};
    QTest::newRow("QA520Q") << "QA520Q" << base + QStringList{"165Hz"};
    QTest::newRow("QA520QC") << "QA520QC" << base + QStringList{"165Hz"};
    QTest::newRow("QA530Q") << "QA530Q" << base + QStringList{"165Hz"};
    QTest::newRow("QA530U") << "QA530U" << base;
  }

  void optionSets() {
    QFETCH(QString, model);
    QFETCH(QStringList, hertz);
    ModelOptionSets sets;
    getCurrentModelSet(model, sets);
    QCOMPARE(sets.keys(), (QStringList{"Color Temperature", "Gamma", "Hertz Limiter", "Response Time", "Sharpness"}));
    QCOMPARE(sets["Color Temperature"], (OptionSet{{1, "sRGB"}, {4, "Warm"}, {5, "Native"}, {6, "Cool"}, {8, "Bluish"},
                                                   {11, "Full Color Control"}}));
    QCOMPARE(sets["Color Temperature"].values(),
             (QStringList{"sRGB", "Warm", "Native", "Cool", "Bluish", "Full Color Control"}));
    QCOMPARE(sets["Gamma"],
             (OptionSet{{80, "1.8"}, {100, "2.0"}, {120, "2.2"}, {140, "2.4"}, {160, "2.6"}, {180, "2.8"}}));
    QCOMPARE(sets["Response Time"],
             (OptionSet{{0, "Standard"}, {1, "Fast"}, {2, "Faster"}, {3, "Ultra Fast"}, {4, "Fastest"}}));
    QCOMPARE(sets["Sharpness"], (OptionSet{{0, "0"}, {25, "25"}, {50, "50"}, {75, "75"}, {100, "100"}}));
    QCOMPARE(sets["Hertz Limiter"].values(), hertz);
    QCOMPARE(sets["Hertz Limiter"].keys().first(), quint8(0));
  }

  void modelsWithoutOptionSetsLeaveTheOutputAlone() {
    for (const QString model : {"QA511", "QA520QG", "QA521QG", "QA531UG", "QA999"}) {
      ModelOptionSets sets{{"kept", {}}};
      getCurrentModelSet(model, sets);
      QCOMPARE(sets.keys(), QStringList{"kept"});
      VcpMap map{{"kept", 1}};
      if (model == "QA511" || model == "QA999") {
        getMonitorVCPMap(map, model);
        QCOMPARE(map.keys(), QStringList{"kept"});
      }
    }
  }

  void optionNames() {
    QCOMPARE(getOptionNameByValue("QA530U", "Hertz Limiter", 4), QString());
    QCOMPARE(getOptionNameByValue("QA520Q", "Hertz Limiter", 4), QString("165Hz"));
    QCOMPARE(getOptionNameByValue("QA520", "Hertz Limiter", 4), QString("180Hz"));
    QCOMPARE(getOptionNameByValue("QA520", "Color Temperature", 2), QString());
    QCOMPARE(getOptionNameByValue("QA520", "Color Temperature", 4), QString("Warm"));
    QCOMPARE(getOptionNameByValue("QA511", "Color Temperature", 4), QString());
    QCOMPARE(getOptionNameByValue("QA520", "Brightness", 50), QString());
  }
};

QTEST_GUILESS_MAIN(KDCUtilsTest)
#include "KDCUtilsTest.moc"
