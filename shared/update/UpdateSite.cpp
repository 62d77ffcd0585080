#include "UpdateSite.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

namespace UpdateSite {
namespace {

QMutex& overrideMutex() {
  static QMutex mutex;
  return mutex;
}

QString& applicationDirectoryOverride() {
  static QString directory;
  return directory;
}

QString siteSegment(bool test) { return QString::fromLatin1(test ? TestSiteSegment : FormalSiteSegment); }
QString softwareFolder(bool test) { return QString::fromLatin1(test ? TestSoftwareFolder : FormalSoftwareFolder); }

QString firmwareFolder(bool test, const QString& model) {
  return DownloadBaseUrl() + siteSegment(test) + "/" + model + "/Firmware/";
}

}  // namespace

void setApplicationDirectory(const QString& directory) {
  QMutexLocker lock(&overrideMutex());
  applicationDirectoryOverride() = directory;
}

QString DownloadBaseUrl() {
  QString base = qEnvironmentVariable(DownloadBaseUrlVariable);
  if (base.isEmpty()) return QString::fromLatin1(DefaultDownloadBaseUrl);
  if (!base.endsWith('/')) base += '/';
  return base;
}

QString applicationDirectory() {
  {
    QMutexLocker lock(&overrideMutex());
    if (!applicationDirectoryOverride().isEmpty()) return applicationDirectoryOverride();
  }
  const QString fromEnvironment = qEnvironmentVariable(ApplicationDirectoryVariable);
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QCoreApplication::applicationDirPath();
}

QString softwareConfigUrl(bool test) { return DownloadBaseUrl() + softwareFolder(test) + ConfigFileName; }

QString softwareFileUrl(bool test, const QString& entry) { return DownloadBaseUrl() + softwareFolder(test) + entry; }

QString firmwareConfigUrl(bool test, const QString& model) {
  return firmwareFolder(test, model) + "UserCode/" + ConfigFileName;
}

QString userCodeUrl(bool test, const QString& model, int version) {
  const QString v = QString::number(version);
  return firmwareFolder(test, model) + "UserCode/" + v + "/" + v + ".bin";
}

QString bootCodeUrl(bool test, const QString& model) { return firmwareFolder(test, model) + "BootCode/BootCode.bin"; }

QString installedConfigPath(const QString& appDir) { return appDir + "/" + ConfigFileName; }

QString stagedConfigPath(const QString& appDir) { return appDir + "/New" + ConfigFileName; }

QString softwareFilePath(const QString& appDir, const QString& entry) { return appDir + "/" + entry; }

QString firmwareConfigPath(const QString& appDir, const QString& model) {
  return appDir + "/" + model + "/" + ConfigFileName;
}

QString userCodePath(const QString& appDir, const QString& model, int version) {
  return appDir + "/" + model + "/Firmware/" + QString::number(version) + ".bin";
}

QString bootCodePath(const QString& appDir, const QString& model) {
  return appDir + "/" + model + "/Firmware/BootCode/BootCode.bin";
}

bool isSafeRelativeName(const QString& name, QString* why) {
  const auto refuse = [why](const char* reason) {
    if (why) *why = QString::fromLatin1(reason);
    return false;
  };
  if (name.trimmed().isEmpty()) return refuse("empty name");
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return refuse("control character");
  }
  if (name.startsWith('/') || name.startsWith('\\')) return refuse("absolute, root or UNC path");
  // "C:", "C:\x", and "name:stream" all carry a colon; none is a plain file name.
  if (name.contains(':')) return refuse("drive or stream prefix");
  // Any "..", not only a whole segment: Windows drops trailing dots and spaces from a segment, so
  // ".. " and "..." can reach the parent too, and no file of a release needs two dots in a row.
  if (name.contains("..")) return refuse("contains \"..\"");
  // Windows takes both separators; a segment of only dots and spaces is no file name either.
  const QStringList segments = QString(name).replace('\\', '/').split('/');
  for (const QString& segment : segments) {
    if (!segment.isEmpty() && segment != "." && QString(segment).remove('.').trimmed().isEmpty()) {
      return refuse("dot or blank segment");
    }
  }
  return true;
}

}  // namespace UpdateSite
