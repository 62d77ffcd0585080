// monidex-edid FILE...: one JSON line per EDID file, with every field the parser reads.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "edid_report.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fprintf(stderr, "usage: monidex-edid FILE...\n"
                         "Prints one JSON object per EDID file (binary, or hex text).\n");
    return argc < 2 ? 2 : 0;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    nlohmann::ordered_json line;
    std::ifstream in(path, std::ios::binary);
    std::string edid, error;
    if (!in) {
      error = "cannot be read";
    } else {
      std::stringstream content;
      content << in.rdbuf();
      DecodeEdidFile(content.str(), edid, error);
    }
    if (!error.empty()) {
      line["file"] = path;
      line["error"] = error;
      status = 1;
    } else {
      line["file"] = path;
      const nlohmann::ordered_json report = EdidReport(edid);
      for (auto it = report.begin(); it != report.end(); ++it) line[it.key()] = *it;
    }
    std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  }
  return status;
}
