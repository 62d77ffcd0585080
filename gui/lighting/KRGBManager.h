#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

#include "KRGBControl.h"

// The process's lighting: one KRGBControl per monitor, in monitor order, and the effect and
// colour commands of the lighting page for the focused one. Lives on the GUI thread; the
// broadcast thread only calls setChromaColour.
class KRGBManager : public QObject {
  Q_OBJECT

 public:
  explicit KRGBManager(QObject* parent = nullptr);
  // Destroys every control, each waiting for its audio thread.
  ~KRGBManager() override;

  // The one the program uses.
  static KRGBManager& instance();

  void init(const QStringList& modelNames);
  void setCurrentIndex(int index);
  void setMode(const QString& mode);
  void setRGB(const QString& red, const QString& green, const QString& blue);
  void setRazerChroma(bool on);
  void setChromaColour(int red, int green, int blue);

  int currentIndex() const { return currentIndex_; }
  int controlCount() const;
  KRGBControl* control(int index) const;

 private:
  KRGBControl* currentControl() const;
  void logResult(bool sent) const;

  int currentIndex_ = 0;
  mutable std::mutex controlsMutex_;  // the list, against the broadcast thread
  std::vector<std::unique_ptr<KRGBControl>> controls_;
};
