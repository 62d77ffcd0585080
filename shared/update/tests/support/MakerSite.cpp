#include "MakerSite.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kalio::testing {

namespace {

QString site(MakerSite::Site s) { return s == MakerSite::Site::Test ? "//Test/QA/" : "//QA/"; }
QString softwareFolder(MakerSite::Site s) {
  return s == MakerSite::Site::Test ? "//Test/QA/KalioCenter/" : "//QA/KalioCenter/";
}

}  // namespace

void MakerSite::exportEnvironment() const {
  qputenv(DownloadBaseVariable, downloadBaseUrl().toUtf8());
  qputenv(ContentBaseVariable, contentBaseUrl().toUtf8());
}

QString MakerSite::softwareConfigPath(Site s) { return softwareFolder(s) + "DownloadConfig.ini"; }

QString MakerSite::softwareFilePath(Site s, const QString& entry) { return softwareFolder(s) + entry; }

QString MakerSite::firmwareConfigPath(Site s, const QString& model) {
  return site(s) + "/" + model + "/Firmware/UserCode/DownloadConfig.ini";
}

QString MakerSite::userCodePath(Site s, const QString& model, int version) {
  const QString v = QString::number(version);
  return site(s) + "/" + model + "/Firmware/UserCode/" + v + "/" + v + ".bin";
}

QString MakerSite::bootCodePath(Site s, const QString& model) {
  return site(s) + "/" + model + "/Firmware/BootCode/BootCode.bin";
}

QByteArray MakerSite::softwareConfig(const QString& version, bool test, const QStringList& downloadList) {
  QByteArray ini = "version=" + version.toUtf8() + "\r\nis_test=" + (test ? "true" : "false") + "\r\n";
  if (!downloadList.isEmpty()) ini += "download_list=" + downloadList.join(", ").toUtf8() + "\r\n";
  return ini;
}

QByteArray MakerSite::firmwareConfig(int version) { return "version=" + QByteArray::number(version) + "\r\n"; }

void MakerSite::offerSoftware(Site s, const QString& version, const QList<QPair<QString, QByteArray>>& files) {
  QStringList names;
  for (const auto& file : files) {
    names << file.first;
    setSoftwareFile(s, file.first, file.second);
  }
  setSoftwareConfig(s, softwareConfig(version, s == Site::Test, names));
}

void MakerSite::setSoftwareConfig(Site s, const QByteArray& ini) {
  m_server.setResource(softwareConfigPath(s), ini, "text/plain");
}

void MakerSite::setSoftwareFile(Site s, const QString& entry, const QByteArray& body) {
  m_server.setResource(softwareFilePath(s, entry), body);
}

void MakerSite::offerFirmware(Site s, const QString& model, int version, const QByteArray& userCode,
                              const QByteArray& bootCode) {
  setFirmwareConfig(s, model, firmwareConfig(version));
  m_server.setResource(userCodePath(s, model, version), userCode);
  m_server.setResource(bootCodePath(s, model), bootCode);
}

void MakerSite::setFirmwareConfig(Site s, const QString& model, const QByteArray& ini) {
  m_server.setResource(firmwareConfigPath(s, model), ini, "text/plain");
}

QByteArray MakerSite::bannerJson(const Banner& large, const Banner& upperSmall, const Banner& lowerSmall) {
  const auto group = [](const Banner& b) {
    return QJsonObject{{"image", b.image}, {"title", b.title}, {"link", b.link}};
  };
  const QJsonObject answer{{"group-1", group(large)}, {"group-2", group(upperSmall)}, {"group-3", group(lowerSmall)}};
  return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

void MakerSite::setBannerAnswer(const QByteArray& json) { m_server.setResource(BannerPath, json, "application/json"); }

}  // namespace kalio::testing
