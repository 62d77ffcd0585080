#include "FirmwareUpdater.h"

#include <QDebug>

#include "DownloadConfig.h"
#include "FileDownloader.h"
#include "KDCUtils.h"
#include "UpdateSite.h"

FirmwareUpdater::FirmwareUpdater(QObject* parent)
    : QObject(parent),
      m_configDir(UpdateSite::applicationDirectory()),
      m_downloadDir(UpdateSite::applicationDirectory()) {}

bool FirmwareUpdater::checkFirmwareVersion(const QString& model, int monitorIndex, VcpValuesByIndex valuesByIndex) {
  const quint8 code = KDCUtils::getVCPCodeByModelname(model, "Firmware Version");
  const int installed = valuesByIndex.value(monitorIndex).value(code, 0);
  m_installedFirmwareVersion = installed;
  qDebug() << "Old firmware version is" << installed;

  const int offered = fetchNewFirmwareVersion(model);
  m_newFirmwareVersion = offered;
  qDebug() << "New firmware version is" << offered;

  if (offered > installed) {
    qDebug() << "Firmware new version is available";
    return true;
  }
  qDebug() << "Firmware version is least";
  return false;
}

int FirmwareUpdater::fetchNewFirmwareVersion(const QString& model) {
  // The model name comes from the monitor's EDID and becomes a folder under the application
  // directory.
  QString why;
  if (!UpdateSite::isSafeRelativeName(model, &why) || model.contains('/') || model.contains('\\')) {
    qWarning() << "Refused model name for the firmware check:" << model << why;
    return -1;
  }
  const QString localPath = UpdateSite::firmwareConfigPath(m_configDir.path(), model);
  qDebug() << "FW config location: " << localPath;

  const bool test = DownloadConfig(UpdateSite::installedConfigPath(m_configDir.path())).isTest();
  const QString url = UpdateSite::firmwareConfigUrl(test, model);
  if (test) {
    qDebug() << "Connect to Test Firmware Site";
  } else {
    qDebug() << "Connect to Formal Firmware Site";
    qDebug() << url;
  }

  FileDownloader downloader;
  downloader.setMaximumSize(MaxConfigSize);
  if (!downloader.downloadFile(url, localPath)) {
    // A configuration left from an earlier check says nothing about what the site offers now.
    qWarning() << "Could not fetch the firmware configuration, no new firmware";
    qDebug() << "New F/W version is " << -1;
    return -1;
  }
  const int version = DownloadConfig(localPath).firmwareVersion();
  qDebug() << "New F/W version is " << version;
  return version;
}
