#include "KRGBManager.h"

#include <QDebug>

KRGBManager::KRGBManager(QObject* parent) : QObject(parent) {}

KRGBManager::~KRGBManager() {
  std::vector<std::unique_ptr<KRGBControl>> controls;
  {
    std::lock_guard<std::mutex> lock(controlsMutex_);
    controls.swap(controls_);
  }
  controls.clear();
}

KRGBManager& KRGBManager::instance() {
  static KRGBManager manager;
  return manager;
}

void KRGBManager::init(const QStringList& modelNames) {
  for (const QString& name : modelNames) {
    qDebug().noquote().nospace() << "name is " << name;
    auto control = std::make_unique<KRGBControl>(name.toStdString());
    qDebug().noquote() << "KRGBControl New success" << name;
    std::lock_guard<std::mutex> lock(controlsMutex_);
    controls_.push_back(std::move(control));
  }
}

void KRGBManager::setCurrentIndex(int index) { currentIndex_ = index; }

int KRGBManager::controlCount() const {
  std::lock_guard<std::mutex> lock(controlsMutex_);
  return static_cast<int>(controls_.size());
}

KRGBControl* KRGBManager::control(int index) const {
  std::lock_guard<std::mutex> lock(controlsMutex_);
  if (index < 0 || static_cast<size_t>(index) >= controls_.size()) return nullptr;
  return controls_[static_cast<size_t>(index)].get();
}

KRGBControl* KRGBManager::currentControl() const {
  KRGBControl* current = control(currentIndex_);
  if (!current) qWarning().noquote() << "no lighting control at index" << currentIndex_;
  return current;
}

void KRGBManager::logResult(bool sent) const {
  KRGBControl* current = control(currentIndex_);
  if (sent && current && !current->isChroma()) {
    qDebug().noquote() << "Set Nuvonton RGB Led success";
  } else {
    qDebug().noquote() << "Set Nuvonton RGB Led Failed";
  }
}

void KRGBManager::setMode(const QString& mode) {
  qDebug().noquote() << "Set RGB mode:" << mode;
  KRGBControl* current = currentControl();
  logResult(current && current->setMode(mode.toStdString()));
}

void KRGBManager::setRGB(const QString& red, const QString& green, const QString& blue) {
  qDebug().noquote() << "Set RGB:" << red << green << blue;
  // Decimal texts; one that does not convert counts as 0, and only the low byte is kept.
  auto channel = [](const QString& text) {
    bool ok = false;
    const ushort value = text.toUShort(&ok, 10);
    return static_cast<uint8_t>(ok ? value & 0xFF : 0);
  };
  KRGBControl* current = currentControl();
  logResult(current && current->setModeColour("Solid", channel(red), channel(green), channel(blue)));
}

void KRGBManager::setRazerChroma(bool on) {
  if (KRGBControl* current = currentControl()) current->setRazerChroma(on);
}

void KRGBManager::setChromaColour(int red, int green, int blue) {
  std::lock_guard<std::mutex> lock(controlsMutex_);
  for (const auto& control : controls_) control->applyChromaColour(red, green, blue);
}
