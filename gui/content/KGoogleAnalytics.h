#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

// Reports which functions the user operates, one page-view hit per operation. Usable from the
// GUI thread and from the settings worker.
class KGoogleAnalytics : public QObject {
  Q_OBJECT

 public:
  explicit KGoogleAnalytics(QObject* parent = nullptr);

  // Sends one hit and returns once it has been answered, has failed or has timed out.
  bool CollectFunctionUsage(const QString& model, const QString& category, const QString& action);

  // Where hits go: KALIO_ANALYTICS_URL overrides the built-in collect endpoint ("off" disables
  // the reports); KALIO_ANALYTICS_TID overrides the property id.
  QUrl endpoint() const { return endpoint_; }
  QString trackingId() const { return trackingId_; }

  static QByteArray payload(const QString& trackingId, const QString& clientId, const QString& model,
                            const QString& category, const QString& action);

  // No hit may hold a settings write up for longer than this.
  static constexpr int kTimeoutMs = 3000;

 private:
  QUrl endpoint_;
  QString trackingId_;
};
