#include "KGoogleAnalytics.h"

#include <QDebug>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>

namespace {

const char* const kCollectEndpoint = "http://www.google-analytics.com/collect";
const char* const kTrackingId = "UA-00000000-1";

}  // namespace

KGoogleAnalytics::KGoogleAnalytics(QObject* parent) : QObject(parent) {
  const QByteArray url = qgetenv("KALIO_ANALYTICS_URL");
  endpoint_ = qEnvironmentVariableIsSet("KALIO_ANALYTICS_URL") ? QUrl(QString::fromUtf8(url)) : QUrl(kCollectEndpoint);
  if (url == "off") endpoint_ = QUrl();
  const QByteArray tid = qgetenv("KALIO_ANALYTICS_TID");
  trackingId_ = tid.isEmpty() ? QString(kTrackingId) : QString::fromUtf8(tid);
}

QByteArray KGoogleAnalytics::payload(const QString& trackingId, const QString& clientId, const QString& model,
                                     const QString& category, const QString& action) {
  return "v=1&t=pageview&tid=" + trackingId.toUtf8() + "&cid=" + clientId.toUtf8() +
         "&dp=kalio%2Fapplication%2FKalioCenter%2F" + model.toUtf8() + "%2F" + category.toUtf8() + "%2F" +
         action.toUtf8();
}

bool KGoogleAnalytics::CollectFunctionUsage(const QString& model, const QString& category, const QString& action) {
  qDebug() << "CollectFunctionUsage " << model << "," << category << "," << action;
  if (!endpoint_.isValid() || endpoint_.isEmpty()) return true;

  const QString clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QNetworkRequest request(endpoint_);
  request.setHeader(QNetworkRequest::ContentTypeHeader, "text/html; charset=utf-8");
  request.setTransferTimeout(kTimeoutMs);
  // An access manager of the calling thread's own: hits come from the GUI thread and from the
  // settings worker, and a manager may only be used on the thread that made it.
  QNetworkAccessManager access;
  QNetworkReply* reply = access.post(request, payload(trackingId_, clientId, model, category, action));
  QEventLoop loop;
  connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  return true;
}
