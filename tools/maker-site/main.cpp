// maker-site: the maker's download site and content service on 127.0.0.1, for demos and manual
// tests of KalioCenter and Relaunchor.
//
//   maker-site [--port N] [--root DIR] [--software-version V] [--firmware MODEL=VERSION]...
//              [--fault PATH=KIND]...
//
// Without --root it serves a generated site: a newer software version with its files (formal and
// test folders), newer firmware for each model named with --firmware (by default every model of
// the family), and banner content with pictures. With --root it serves that folder instead
// ("//QA//QA520/..." is looked up as DIR/QA/QA520/...). Faults: error, truncate, stall, redirect.
#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QBuffer>
#include <QTextStream>

#include <cstdio>

#include "MakerSite.h"

using kalio::testing::HttpFault;
using kalio::testing::MakerSite;

namespace {

const QStringList kFamily = {"QA510", "QA511",  "QA520",  "QA520Q",  "QA520QC",
                             "QA520QG", "QA521QG", "QA530Q", "QA530U", "QA531UG"};

// A banner picture in the size the main window shows it: a diagonal two-colour gradient with a
// glow and a few rings, so it is plain to see that the picture came from the site.
QByteArray picture(int width, int height, QColor from, QColor to) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, width, height);
  background.setColorAt(0, from);
  background.setColorAt(1, to);
  painter.fillRect(image.rect(), background);
  const QPointF centre(width * 0.62, height * 0.42);
  QRadialGradient glow(centre, height * 0.6);
  glow.setColorAt(0, QColor(255, 255, 255, 70));
  glow.setColorAt(1, QColor(255, 255, 255, 0));
  painter.fillRect(image.rect(), glow);
  painter.setBrush(Qt::NoBrush);
  for (int ring = 1; ring <= 4; ++ring) {
    painter.setPen(QPen(QColor(255, 255, 255, 120 - ring * 22), 3));
    painter.drawEllipse(centre, ring * height * 0.11, ring * height * 0.11);
  }
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// Deterministic bytes standing in for a binary of the given size.
QByteArray binary(const QByteArray& tag, int size) {
  QByteArray data;
  data.reserve(size);
  while (data.size() < size) data += tag;
  data.truncate(size);
  return data;
}

void generate(MakerSite& site, const QString& softwareVersion, const QMap<QString, int>& firmware) {
  const QList<QPair<QString, QByteArray>> files = {
      {"KalioCenterSetup.exe", binary("KalioCenter " + softwareVersion.toUtf8() + " setup ", 512 * 1024)},
      {"ReleaseNotes.txt", "Kalio Display Controller " + softwareVersion.toUtf8() + "\r\n- Faster start-up.\r\n"},
  };
  for (const auto s : {MakerSite::Site::Formal, MakerSite::Site::Test}) {
    site.offerSoftware(s, softwareVersion, files);
    for (auto it = firmware.begin(); it != firmware.end(); ++it) {
      site.offerFirmware(s, it.key(), it.value(), binary(it.key().toUtf8() + " user code ", 256 * 1024),
                         binary(it.key().toUtf8() + " boot code ", 32 * 1024));
    }
  }
  const QString images = site.contentBaseUrl() + "/kalio_api/images/";
  site.server().setResource("/kalio_api/images/large.png", picture(460, 600, QColor(0, 83, 247), QColor(10, 10, 30)), "image/png");
  site.server().setResource("/kalio_api/images/upper.png", picture(460, 290, QColor(247, 120, 0), QColor(40, 10, 10)), "image/png");
  site.server().setResource("/kalio_api/images/lower.png", picture(460, 290, QColor(0, 180, 120), QColor(5, 30, 20)), "image/png");
  site.setBannerAnswer(MakerSite::bannerJson(
      {images + "large.png", "Kalio QA530U: 4K at 144 Hz", "https://www.kalio.example/qa530u"},
      {images + "upper.png", "Lighting that follows your game", "https://www.kalio.example/lighting"},
      {images + "lower.png", "Kalio Display Controller " + softwareVersion, "https://www.kalio.example/software"}));
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("The maker's download site and content service on 127.0.0.1.");
  parser.addHelpOption();
  parser.addOption({"port", "Port to listen on; 0 takes a free one.", "N", "8080"});
  parser.addOption({"root", "Serve this folder instead of a generated site.", "DIR"});
  parser.addOption({"software-version", "Software version the generated site offers.", "V", "1.6.0"});
  parser.addOption({"firmware", "Firmware the generated site offers for a model (repeatable).", "MODEL=VERSION"});
  parser.addOption({"fault", "Make a request path fail: error, truncate, stall or redirect:TARGET.", "PATH=KIND"});
  parser.process(app);

  MakerSite site;
  if (!site.start(quint16(parser.value("port").toUInt()))) {
    std::fprintf(stderr, "maker-site: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value("port")));
    return 1;
  }
  if (parser.isSet("root")) {
    site.server().setFolder(parser.value("root"));
  } else {
    QMap<QString, int> firmware;
    for (const QString& model : kFamily) firmware.insert(model, 600);
    if (parser.isSet("firmware")) firmware.clear();
    for (const QString& item : parser.values("firmware")) {
      const QStringList parts = item.split('=');
      bool ok = false;
      const int version = parts.value(1).toInt(&ok);
      if (parts.size() != 2 || !ok) {
        std::fprintf(stderr, "maker-site: --firmware wants MODEL=VERSION, got %s\n", qPrintable(item));
        return 2;
      }
      firmware.insert(parts[0], version);
    }
    generate(site, parser.value("software-version"), firmware);
  }
  for (const QString& item : parser.values("fault")) {
    const int eq = item.lastIndexOf('=');
    const QString path = item.left(eq);
    const QString kind = item.mid(eq + 1);
    if (eq <= 0) {
      std::fprintf(stderr, "maker-site: --fault wants PATH=KIND, got %s\n", qPrintable(item));
      return 2;
    }
    if (kind == "error") {
      site.server().setFault(path, HttpFault::ErrorStatus, 500, "<html><body>Internal Server Error</body></html>");
    } else if (kind == "truncate") {
      site.server().setFault(path, HttpFault::TruncatedBody);
    } else if (kind == "stall") {
      site.server().setFault(path, HttpFault::Stall);
    } else if (kind.startsWith("redirect:")) {
      site.server().setFault(path, HttpFault::Redirect, 302, kind.mid(9).toUtf8());
    } else {
      std::fprintf(stderr, "maker-site: unknown fault %s\n", qPrintable(kind));
      return 2;
    }
  }

  QTextStream out(stdout);
  out << "maker-site listening on " << site.downloadBaseUrl() << "\n"
      << "  " << MakerSite::DownloadBaseVariable << "=" << site.downloadBaseUrl() << "\n"
      << "  " << MakerSite::ContentBaseVariable << "=" << site.contentBaseUrl() << "\n";
  out.flush();
  return app.exec();
}
