#pragma once

#include <QTemporaryDir>

#include <memory>

#include "FileDownloader.h"
#include "MakerSite.h"
#include "UpdateSite.h"

namespace kalio::testing {

// What the tests of the update classes share: a maker site on 127.0.0.1 that this process's
// download site and content host point at, downloads that give up after 300 ms without data (the
// stall faults), and a fresh application directory for each test. Header only: it uses the update
// library, which the site library does not link.
class UpdateTestFixture {
 public:
  ~UpdateTestFixture() { UpdateSite::setApplicationDirectory({}); }

  // Once per test program.
  bool start() {
    if (!m_site.start()) return false;
    m_site.exportEnvironment();
    FileDownloader::setDefaultTransferTimeout(300);
    return true;
  }

  // Before each test: no faults, no recorded requests, an empty application directory.
  bool reset() {
    m_site.server().clearFaults();
    m_site.server().clearRequests();
    m_app = std::make_unique<QTemporaryDir>();
    UpdateSite::setApplicationDirectory(m_app->path());
    return m_app->isValid();
  }

  MakerSite& site() { return m_site; }
  QString appPath() const { return m_app->path(); }
  QString appFile(const QString& name) const { return m_app->filePath(name); }

 private:
  MakerSite m_site;
  std::unique_ptr<QTemporaryDir> m_app;
};

}  // namespace kalio::testing
