#include "KDCUtils.h"

#include <QDebug>

namespace KDCUtils {

const char* const kRgbOnly = "RGBonly";

namespace {

const VcpMap& vcpMapA() {
  static const VcpMap map = {
      {"RGBonly", 0},           {"Brightness", 0x10},     {"Contrast", 0x12},      {"Color Temperature", 0x14},
      {"Gamma", 0x72},          {"Sharpness", 0x87},      {"Mode", 0xDC},          {"Black Stabilization", 0xE0},
      {"Blue Light Filter", 0xE2}, {"Response Time", 0xE3}, {"Hertz Limiter", 0xE5}, {"HDR", 0xE7},
      {"DerarAvar", 0xE8},      {"DudevIdez", 0xE9},      {"RuvovUder", 0xEA},     {"Adaptive Sync", 0xED},
  };
  return map;
}

// Maps B and C differ only in what 0xED is called.
VcpMap familyMap(const char* code0xED) {
  return {
      {"RGBonly", 0},          {"Brightness", 0x10},        {"Contrast", 0x12},      {"Color Temperature", 0x14},
      {"Input Selection", 0x60}, {"Gamma", 0x72},           {"Sharpness", 0x87},     {"Firmware Version", 0xC9},
      {"Mode", 0xDC},          {"Black Stabilization", 0xE0}, {"Advanced DCR", 0xE1}, {"Blue Light Filter", 0xE2},
      {"Response Time", 0xE3}, {"Hertz Limiter", 0xE5},     {"HDR", 0xE7},           {"RedaZI", 0xE8},
      {code0xED, 0xED},
  };
}

const VcpMap& vcpMapB() {
  static const VcpMap map = familyMap("Adaptive Sync");
  return map;
}

const VcpMap& vcpMapC() {
  static const VcpMap map = familyMap("FreeSync Premium Pro");
  return map;
}

const VcpMap& vcpMapRgbOnly() {
  static const VcpMap map = {{"RGBonly", 255}};
  return map;
}

enum class HertzLimiter { UpTo240, UpTo240With180, UpTo165, UpTo144 };

ModelOptionSets optionSets(HertzLimiter limiter) {
  OptionSet hertz = {{0, "Native"}, {1, "60Hz"}, {2, "100Hz"}, {3, "144Hz"}};
  switch (limiter) {
    case HertzLimiter::UpTo240:
      hertz.insert(4, "165Hz");
      hertz.insert(5, "240Hz");
      break;
    case HertzLimiter::UpTo240With180:
      hertz.insert(4, "180Hz");
      hertz.insert(5, "240Hz");
      break;
    case HertzLimiter::UpTo165:
      hertz.insert(4, "165Hz");
      break;
    case HertzLimiter::UpTo144:
      break;
  }
  return {
      {"Color Temperature",
       {{1, "sRGB"}, {4, "Warm"}, {5, "Native"}, {6, "Cool"}, {8, "Bluish"}, {11, "Full Color Control"}}},
      {"Gamma", {{80, "1.8"}, {100, "2.0"}, {120, "2.2"}, {140, "2.4"}, {160, "2.6"}, {180, "2.8"}}},
      {"Response Time", {{0, "Standard"}, {1, "Fast"}, {2, "Faster"}, {3, "Ultra Fast"}, {4, "Fastest"}}},
      {"Sharpness", {{0, "0"}, {25, "25"}, {50, "50"}, {75, "75"}, {100, "100"}}},
      {"Hertz Limiter", hertz},
  };
}

struct ModelEntry {
  const VcpMap* map;
  const ModelOptionSets* options;
};

// Every model's map and option sets; models missing here (QA511, unknown names) have neither.
const QMap<QString, ModelEntry>& catalogue() {
  static const ModelOptionSets upTo240 = optionSets(HertzLimiter::UpTo240);
  static const ModelOptionSets upTo240With180 = optionSets(HertzLimiter::UpTo240With180);
  static const ModelOptionSets upTo165 = optionSets(HertzLimiter::UpTo165);
  static const ModelOptionSets upTo144 = optionSets(HertzLimiter::UpTo144);
  static const QMap<QString, ModelEntry> models = {
      {"QA510", {&vcpMapA(), &upTo240}},
      {"QA520", {&vcpMapB(), &upTo240With180}},
      {"QA520Q", {&vcpMapB(), &upTo165}},
      {"QA520QC", {&vcpMapC(), &upTo165}},
      {"QA520QG", {&vcpMapRgbOnly(), nullptr}},
      {"QA521QG", {&vcpMapRgbOnly(), nullptr}},
      {"QA530Q", {&vcpMapB(), &upTo165}},
      {"QA530U", {&vcpMapC(), &upTo144}},
      {"QA531UG", {&vcpMapRgbOnly(), nullptr}},
  };
  return models;
}

// Built before main, so the tables exist before any worker thread can ask for them.
const bool kBuilt = (catalogue(), modelNames(), true);

}  // namespace

const QStringList& modelNames() {
  static const QStringList names = {"QA510",   "QA511",   "QA520",  "QA520Q", "QA520QC",
                                    "QA520QG", "QA521QG", "QA530Q", "QA530U", "QA531UG"};
  return names;
}

void getMonitorVCPMap(VcpMap& out, const QString& modelName) {
  qDebug() << "KDCUtils::getMonitorVCPMap, modelName: " << modelName;
  const auto it = catalogue().constFind(modelName);
  if (it != catalogue().constEnd() && it->map) out = *it->map;
}

void getCurrentModelSet(const QString& modelName, ModelOptionSets& out) {
  qDebug() << "KDCUtils::getCurrentModelSet, modelName: " << modelName;
  const auto it = catalogue().constFind(modelName);
  if (it != catalogue().constEnd() && it->options) out = *it->options;
}

quint8 getVCPCodeByModelname(const QString& modelName, const QString& description) {
  qDebug() << "KDCUtils::getVCPCodeByModelname, modelName: " << modelName;
  VcpMap map;
  getMonitorVCPMap(map, modelName);
  return map.value(description, 0);
}

QString getOptionNameByValue(const QString& modelName, const QString& description, quint8 value) {
  ModelOptionSets sets;
  getCurrentModelSet(modelName, sets);
  return sets.value(description).value(value);
}

}  // namespace KDCUtils
