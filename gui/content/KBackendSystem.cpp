#include "KBackendSystem.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// A group that is not an object leaves its texts alone; a member that is not a string empties its
// text.
void takeGroup(const QJsonValue& group, QString& image, QString& title, QString& link) {
  if (!group.isObject()) return;
  const QJsonObject object = group.toObject();
  image = object.value("image").toString();
  title = object.value("title").toString();
  link = object.value("link").toString();
}

}  // namespace

KBackendSystem::KBackendSystem() = default;

KBackendSystem* KBackendSystem::instance() {
  // Never destroyed: the pages may ask for the texts until the very end of the process.
  static KBackendSystem* const backend = new KBackendSystem;
  return backend;
}

QString KBackendSystem::contentUrl() {
  QString base = qEnvironmentVariable(ContentBaseUrlVariable);
  if (base.isEmpty()) base = QString::fromLatin1(DefaultContentBaseUrl);
  while (base.endsWith('/')) base.chop(1);
  return base + ContentPath;
}

void KBackendSystem::request() {
  qDebug() << "UpdateBackendSystemStatus : ";
  // One manager for every request: a new one per request would pile up for the life of the
  // process, since this object is never destroyed.
  if (!m_manager) {
    m_manager = new QNetworkAccessManager(this);
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    connect(m_manager, &QNetworkAccessManager::finished, this, &KBackendSystem::requestFinished);
  }
  QNetworkReply* reply = m_manager->get(QNetworkRequest(QUrl(contentUrl())));
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
    if (received > MaxAnswerSize || total > MaxAnswerSize) {
      qWarning() << "Backend answer larger than" << MaxAnswerSize << "bytes, abandoned";
      reply->abort();
    }
  });
}

void KBackendSystem::requestFinished(QNetworkReply* reply) {
  reply->deleteLater();
  qDebug() << "requestFinished : ";

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  qDebug() << "status code=" << status.toInt();
  if (status.isValid()) qDebug() << "status code=" << status.toInt();
  const QVariant reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
  if (reason.isValid()) qDebug() << "reason=" << reason.toString();

  if (reply->error() != QNetworkReply::NoError) {
    qDebug() << "Failed: " << reply->errorString();
    emit FinishBackendSystemUpdate(false);
    return;
  }

  const QByteArray body = reply->readAll();
  // The text ends at the first NUL byte, whatever follows it.
  const QByteArray text = QString::fromUtf8(body.constData(), qstrnlen(body.constData(), uint(body.size()))).toUtf8();
  QJsonParseError parseError{};
  const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
  qDebug() << "jsonResponse json_error : " << int(parseError.error);
  if (parseError.error == QJsonParseError::NoError) qDebug() << "QJsonParseError::NoError";

  const QJsonObject answer = document.object();
  if (!document.isObject() || !answer.contains("group-1")) {
    qWarning() << "Backend answer holds no banner content";
    emit FinishBackendSystemUpdate(false);
    return;
  }
  takeGroup(answer.value("group-1"), m_largeImage, m_largeTitle, m_largeLink);
  takeGroup(answer.value("group-2"), m_upsmallImage, m_upsmallTitle, m_upsmallLink);
  takeGroup(answer.value("group-3"), m_downsmallImage, m_downsmallTitle, m_downsmallLink);
  qDebug() << "backend system infomation already updated";
  emit FinishBackendSystemUpdate(true);
}
