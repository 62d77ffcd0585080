#include "DownloadConfig.h"

#include <QDebug>
#include <QFileInfo>

DownloadConfig::DownloadConfig(const QString& path) : m_path(path), m_settings(path, QSettings::IniFormat) {
  if (m_settings.status() != QSettings::NoError) {
    m_wellFormed = false;
    qWarning() << "Malformed configuration, using defaults:" << m_path;
  }
}

QVariant DownloadConfig::value(const char* key) const {
  if (!m_wellFormed) return {};
  return m_settings.value(QString::fromLatin1(key));
}

QString DownloadConfig::version() const {
  const QVariant v = value(KeyVersion);
  if (!v.isValid()) return {};
  // A bare comma makes QSettings hand back a list; neither that nor a serialised variant is a version.
  if (v.userType() != QMetaType::QString) {
    qWarning() << "Configuration value is not a text:" << KeyVersion << "in" << m_path;
    return {};
  }
  return v.toString();
}

QVersionNumber DownloadConfig::softwareVersion() const {
  const QString text = version();
  const QVersionNumber parsed = QVersionNumber::fromString(text);
  if (!text.isEmpty() && parsed.isNull()) qWarning() << "Configuration version is not a dotted number:" << text;
  return parsed;
}

int DownloadConfig::firmwareVersion() const {
  const QString text = version();
  if (text.isEmpty()) return -1;
  bool ok = false;
  const int parsed = text.trimmed().toInt(&ok);
  if (!ok) {
    qWarning() << "Configuration version is not an integer:" << text;
    return -1;
  }
  return parsed;
}

bool DownloadConfig::boolValue(const char* key) const {
  const QVariant v = value(key);
  if (!v.isValid()) return false;
  // Only text: a serialised variant ("@Variant(...)") is nothing the maker writes.
  const QString text = v.userType() == QMetaType::QString ? v.toString().trimmed().toLower() : QString();
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  // Anything else would read as true through QVariant, which for "is_test" means the test site.
  qWarning() << "Configuration value is not a boolean, using false:" << key << "in" << m_path;
  return false;
}

bool DownloadConfig::isTest() const { return boolValue(KeyIsTest); }

bool DownloadConfig::agreeTermOfUse() const { return boolValue(KeyAgreeTermOfUse); }

QStringList DownloadConfig::downloadList() const {
  const QVariant v = value(KeyDownloadList);
  if (!v.isValid()) return {QString::fromLatin1(DefaultDownloadEntry)};
  if (v.userType() == QMetaType::QStringList || v.userType() == QMetaType::QString) return v.toStringList();
  qWarning() << "Configuration value is not a list of names, using the default:" << KeyDownloadList << "in" << m_path;
  return {QString::fromLatin1(DefaultDownloadEntry)};
}

bool DownloadConfig::setAgreeTermOfUse(bool agreed) {
  m_settings.setValue(QString::fromLatin1(KeyAgreeTermOfUse), QString::fromLatin1(agreed ? "true" : "false"));
  m_settings.sync();
  if (m_settings.status() != QSettings::NoError) {
    qWarning() << "Could not write the configuration:" << m_path;
    return false;
  }
  m_wellFormed = true;
  return true;
}
