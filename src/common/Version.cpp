/*
 * Returns the build's version text, and the tray hint that puts that version after a fixed
 * two-line label.
 */
#include "common/Version.h"

#include "common/VersionConfig.h"

namespace heronfarm {

std::string VersionText() { return HERONFARM_VERSION_TEXT; }

std::string VersionedTrayHint() { return "Lumo悦禾田园\r\n青岚客全屏工具 " + VersionText(); }

}  // namespace heronfarm
