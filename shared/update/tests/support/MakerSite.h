#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "HttpTestServer.h"

namespace kalio::testing {

// The maker's sites on a local HttpTestServer: the download site (software folders, firmware
// folders per model, formal and test) and the banner content service. The paths are written out
// here on their own, with the "//" of the site's URLs, so a request built wrongly finds nothing.
class MakerSite {
 public:
  enum class Site { Formal, Test };

  static constexpr char DownloadBaseVariable[] = "KALIO_DOWNLOAD_BASE_URL";
  static constexpr char ContentBaseVariable[] = "KALIO_CONTENT_BASE_URL";
  static constexpr char BannerPath[] = "/kalio_api/api/kalio/global/display-controllers";

  HttpTestServer& server() { return m_server; }
  bool start(quint16 port = 0, bool ownThread = false) { return m_server.start(port, ownThread); }

  // "http://127.0.0.1:PORT/": what the download base URL is set to.
  QString downloadBaseUrl() const { return m_server.origin() + "/"; }
  // "http://127.0.0.1:PORT": what the content host is set to.
  QString contentBaseUrl() const { return m_server.origin(); }
  // Points this process's download site and content host at the server.
  void exportEnvironment() const;

  // Request paths of the layout, as the programs build them ("//" included).
  static QString softwareConfigPath(Site site);
  static QString softwareFilePath(Site site, const QString& entry);
  static QString firmwareConfigPath(Site site, const QString& model);
  static QString userCodePath(Site site, const QString& model, int version);
  static QString bootCodePath(Site site, const QString& model);

  // A configuration as the maker writes it.
  static QByteArray softwareConfig(const QString& version, bool test, const QStringList& downloadList);
  static QByteArray firmwareConfig(int version);

  // Offers a software version: its configuration (with "is_test" matching the site) and its files.
  void offerSoftware(Site site, const QString& version, const QList<QPair<QString, QByteArray>>& files);
  void setSoftwareConfig(Site site, const QByteArray& ini);
  void setSoftwareFile(Site site, const QString& entry, const QByteArray& body);

  // Offers a firmware version for a model: the configuration, the user code and the boot code.
  void offerFirmware(Site site, const QString& model, int version, const QByteArray& userCode = "user code",
                     const QByteArray& bootCode = "boot code");
  void setFirmwareConfig(Site site, const QString& model, const QByteArray& ini);

  struct Banner {
    QString image;
    QString title;
    QString link;
  };
  static QByteArray bannerJson(const Banner& large, const Banner& upperSmall, const Banner& lowerSmall);
  void setBannerAnswer(const QByteArray& json);

 private:
  HttpTestServer m_server;
};

}  // namespace kalio::testing
