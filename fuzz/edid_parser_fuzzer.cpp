// Every EDID getter, and the file decoder in front of them, on arbitrary bytes: nothing may
// crash, read out of bounds or throw, whatever a monitor or a file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "edid_report.h"
#include "monidex/EDIDParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  EDIDParser parser;
  parser.SetRaw(bytes);
  EDIDParser copy(parser);
  (void)copy.GetVenderCode();
  (void)copy.GetProductCode();
  (void)copy.GetIDSerialNumber();
  (void)copy.GetHorizentalAddressableImageSize();
  (void)copy.GetIsStereoVideo();
  (void)copy.GetSN();
  (void)copy.GetModelName();
  (void)s2ws(bytes);

  // The report calls every getter and must give valid UTF-8 JSON.
  (void)EdidReport(bytes).dump();
  std::string edid, error;
  if (DecodeEdidFile(bytes, edid, error)) (void)EdidReport(edid).dump();
  return 0;
}
