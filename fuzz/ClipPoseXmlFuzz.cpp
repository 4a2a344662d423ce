// Fuzz target: any bytes as a clipPose file text, read, named as an old file would be, written
// again, and read as a number.
#include <platform/CodePage.h>
#include <platform/Com.h>
#include <poseclip/ClipPoseXml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  lwp::poseclip::CClipPoseFile file;
  plat::CComScope com;
  if (lwp::poseclip::ReadClipPoseXml(file, text.c_str())) {
    lwp::poseclip::NameLegacyCharacters(file, "fuzz.xml");
    // Nothing read is resolved, so writing asks the host nothing.
    (void)lwp::poseclip::ClipPoseFileText(file.kind, file.characters);
  }
  (void)lwp::poseclip::ParseDecimal(plat::AnsiToWide(text));
  return 0;
}
