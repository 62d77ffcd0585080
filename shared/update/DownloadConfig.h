#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVersionNumber>

// One download configuration file ("DownloadConfig.ini", "NewDownloadConfig.ini", or a model's
// firmware configuration): INI text with every key at top level. Reading never fails: a missing
// file, a malformed file or a value of the wrong type gives the key's default and a log line, since
// these files come from the network. Use on one thread at a time.
class DownloadConfig {
 public:
  static constexpr char KeyVersion[] = "version";
  static constexpr char KeyIsTest[] = "is_test";
  static constexpr char KeyDownloadList[] = "download_list";
  static constexpr char KeyAgreeTermOfUse[] = "agree_term_of_use";
  static constexpr char DefaultDownloadEntry[] = "default value if unset";

  explicit DownloadConfig(const QString& path);

  const QString& path() const { return m_path; }
  // False when the file exists but is not INI text that can be read.
  bool isWellFormed() const { return m_wellFormed; }

  // "version" as text; empty when missing.
  QString version() const;
  // "version" as a software version; empty (lower than any version with a segment) when missing
  // or not a dotted number.
  QVersionNumber softwareVersion() const;
  // "version" as a firmware version; -1 when missing or not an integer.
  int firmwareVersion() const;
  // "is_test"; false when missing or not a boolean.
  bool isTest() const;
  // "download_list"; the one entry "default value if unset" when missing.
  QStringList downloadList() const;
  // "agree_term_of_use"; false when missing or not a boolean.
  bool agreeTermOfUse() const;

  // Writes "agree_term_of_use" and syncs the file; false when it could not be written.
  bool setAgreeTermOfUse(bool agreed);

 private:
  QVariant value(const char* key) const;
  bool boolValue(const char* key) const;

  QString m_path;
  mutable QSettings m_settings;
  bool m_wellFormed = true;
};
