#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// The banner content of the main window (one large banner, two small ones), fetched from the
// maker's content service. One instance for the process, living on the GUI thread.
class KBackendSystem : public QObject {
  Q_OBJECT

 public:
  static constexpr char DefaultContentBaseUrl[] = "https://content.kalio.example";
  // Overrides the content host (tests, demos), e.g. "http://127.0.0.1:8080".
  static constexpr char ContentBaseUrlVariable[] = "KALIO_CONTENT_BASE_URL";
  static constexpr char ContentPath[] = "/kalio_api/api/kalio/global/display-controllers";
  // The answer is three short groups of texts; a body far beyond that is not one.
  static constexpr qint64 MaxAnswerSize = 1024 * 1024;

  static KBackendSystem* instance();
  // The URL request() fetches.
  static QString contentUrl();

  // Starts one fetch and returns at once; FinishBackendSystemUpdate follows.
  void request();

  QString largeImage() const { return m_largeImage; }
  QString largeTitle() const { return m_largeTitle; }
  QString largeLink() const { return m_largeLink; }
  QString upsmallImage() const { return m_upsmallImage; }
  QString upsmallTitle() const { return m_upsmallTitle; }
  QString upsmallLink() const { return m_upsmallLink; }
  QString downsmallImage() const { return m_downsmallImage; }
  QString downsmallTitle() const { return m_downsmallTitle; }
  QString downsmallLink() const { return m_downsmallLink; }

 signals:
  // Once per finished request; true when the texts were updated.
  void FinishBackendSystemUpdate(bool result);

 public slots:
  void requestFinished(QNetworkReply* reply);

 private:
  KBackendSystem();

  QString m_largeImage;
  QString m_largeTitle;
  QString m_largeLink;
  QString m_upsmallImage;
  QString m_upsmallTitle;
  QString m_upsmallLink;
  QString m_downsmallImage;
  QString m_downsmallTitle;
  QString m_downsmallLink;

  QNetworkAccessManager* m_manager = nullptr;
};
