#pragma once

#include <QString>

// Where updates come from and where they land: the maker's download site layout, the request URLs
// built from it, the local paths beside the executable, and the check that keeps names taken from
// the network inside the application directory. Shared by KalioCenter and Relaunchor.
namespace UpdateSite {

// The maker's download server. KALIO_DOWNLOAD_BASE_URL overrides it (tests, demos).
inline constexpr char DefaultDownloadBaseUrl[] = "https://download.kalio.example/";
inline constexpr char DownloadBaseUrlVariable[] = "KALIO_DOWNLOAD_BASE_URL";

inline constexpr char FormalSiteSegment[] = "/QA/";
inline constexpr char TestSiteSegment[] = "/Test/QA/";
inline constexpr char FormalSoftwareFolder[] = "/QA/KalioCenter/";
inline constexpr char TestSoftwareFolder[] = "/Test/QA/KalioCenter/";
inline constexpr char ConfigFileName[] = "DownloadConfig.ini";

// Overrides the application directory for this process (tests); an empty text removes it.
// KALIO_APP_DIR overrides it too, for demos.
inline constexpr char ApplicationDirectoryVariable[] = "KALIO_APP_DIR";
void setApplicationDirectory(const QString& directory);

// The base URL of every request; it always ends with "/". Every segment below begins with "/", so
// each request URL has "//" right after the base: the server expects exactly that.
QString DownloadBaseUrl();

// The folder holding the running executable, unless overridden.
QString applicationDirectory();

// Request URLs, sent exactly as built (no slash normalisation).
QString softwareConfigUrl(bool test);
QString softwareFileUrl(bool test, const QString& entry);
QString firmwareConfigUrl(bool test, const QString& model);
QString userCodeUrl(bool test, const QString& model, int version);
QString bootCodeUrl(bool test, const QString& model);

// Local files under an application directory.
QString installedConfigPath(const QString& appDir);
QString stagedConfigPath(const QString& appDir);
QString softwareFilePath(const QString& appDir, const QString& entry);
QString firmwareConfigPath(const QString& appDir, const QString& model);
QString userCodePath(const QString& appDir, const QString& model, int version);
QString bootCodePath(const QString& appDir, const QString& model);

// True when `name` (a "download_list" entry, a model name) names a file inside the directory it
// is written under: not empty, not absolute, no drive, UNC or stream prefix, no ".." and no control
// characters. Otherwise `why` says what is wrong with it.
bool isSafeRelativeName(const QString& name, QString* why = nullptr);

}  // namespace UpdateSite
