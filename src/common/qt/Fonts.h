#pragma once

#include <QFont>

namespace heronfarm {

// The windows' font, 宋体 at 12 pixels (9 point), with the CJK fonts Linux has as stand-ins.
QFont SongFont();

}  // namespace heronfarm
