// Stands in for the updater program: records the arguments it was started with, one per line,
// in "launched.txt" beside itself.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  std::string self = argv[0];
  const size_t slash = self.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : self.substr(0, slash);
  std::ofstream out(folder + "/launched.txt", std::ios::trunc);
  for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  return 0;
}
