// download-bench [MiB]: downloads one large file from a local maker site with FileDownloader and
// with curl, in alternating rounds, and prints the best time of each, the ratio (goal: ours takes
// at most 1.4 times curl's) and the peak memory of this process, which only runs our downloads.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "FileDownloader.h"

namespace {

constexpr int kRounds = 5;
constexpr double kGoal = 1.4;

std::atomic<long> g_logLines{0};

// The programs log every progress step; here the lines are counted instead of written.
void countLine(QtMsgType type, const QMessageLogContext&, const QString& message) {
  ++g_logLines;
  if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

long peakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

bool writeBigFile(const QString& path, qint64 bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray block(1 << 20, Qt::Uninitialized);
  QRandomGenerator random(7);
  random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
  for (qint64 written = 0; written < bytes; written += block.size()) {
    if (file.write(block.constData(), qMin<qint64>(block.size(), bytes - written)) < 0) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
  const qint64 size = mib * 1024 * 1024;

  // In memory where the system offers it: the figures are then about the transfer, not about when
  // the kernel chooses to flush a few hundred MiB of dirty pages.
  const QString scratch = QDir("/dev/shm").exists() ? QString("/dev/shm/download-bench-XXXXXX")
                                                     : QDir::tempPath() + "/download-bench-XXXXXX";
  QTemporaryDir site(scratch);
  QTemporaryDir out(scratch);
  if (!site.isValid() || !out.isValid() || !writeBigFile(site.filePath("big.bin"), size)) {
    std::fprintf(stderr, "download-bench: cannot prepare a %lld MiB file\n", static_cast<long long>(mib));
    return 1;
  }

  QProcess server;
  server.setProgram(QCoreApplication::applicationDirPath() + "/maker-site");
  server.setArguments({"--port", "0", "--root", site.path()});
  server.start();
  if (!server.waitForReadyRead(10000)) {
    std::fprintf(stderr, "download-bench: maker-site did not start\n");
    return 1;
  }
  const QString base = QString::fromUtf8(server.readLine()).section(' ', 3, 3).trimmed();
  const QString url = base + "big.bin";

  qInstallMessageHandler(countLine);
  const long rssBefore = peakRssKiB();
  QList<double> ours;
  QList<double> curls;
  bool ok = true;
  for (int round = 0; round < kRounds && ok; ++round) {
    const QString curlTarget = out.filePath("curl.bin");
    QElapsedTimer timer;
    timer.start();
    const int curlStatus = QProcess::execute("curl", {"-s", "-f", "--noproxy", "*", "-o", curlTarget, url});
    curls << timer.nsecsElapsed() / 1e9;
    ok = curlStatus == 0 && QFileInfo(curlTarget).size() == size;
    QFile::remove(curlTarget);

    const QString ourTarget = out.filePath("ours.bin");
    FileDownloader downloader;
    timer.restart();
    ok = downloader.downloadFile(url, ourTarget) && ok;
    ours << timer.nsecsElapsed() / 1e9;
    ok = ok && QFileInfo(ourTarget).size() == size;
    QFile::remove(ourTarget);
  }
  server.kill();
  server.waitForFinished();
  if (!ok) {
    std::fprintf(stderr, "download-bench: a download failed (is curl installed?)\n");
    return 1;
  }

  const double bestOurs = *std::min_element(ours.begin(), ours.end());
  const double bestCurl = *std::min_element(curls.begin(), curls.end());
  const double ratio = bestOurs / bestCurl;
  std::printf("download of %lld MiB from a local maker site, best of %d rounds\n", static_cast<long long>(mib), kRounds);
  std::printf("  FileDownloader: %.3f s (%.0f MiB/s), %ld log lines per download\n", bestOurs, mib / bestOurs,
              g_logLines.load() / kRounds);
  std::printf("  curl:           %.3f s (%.0f MiB/s)\n", bestCurl, mib / bestCurl);
  std::printf("  ratio: %.2f (goal: at most %.1f) %s\n", ratio, kGoal, ratio <= kGoal ? "met" : "NOT MET");
  std::printf("  peak memory of this process: %.1f MiB (%.1f MiB before the downloads)\n", peakRssKiB() / 1024.0,
              rssBefore / 1024.0);
  return 0;
}
