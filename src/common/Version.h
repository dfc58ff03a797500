#pragma once

#include <string>

namespace heronfarm {

// The program's file version ("1.4.3.809" for this release; a build option may set another).
std::string VersionText();

// The tray hint from start-up on: "Lumo悦禾田园\r\n青岚客全屏工具 " followed by the version.
std::string VersionedTrayHint();

}  // namespace heronfarm
