#pragma once

#include <QString>

class QWebEngineProfile;

namespace heronfarm {

// The folder of Ruffle's files for the program in `programDir`: "ruffle" beside it (a build) or
// "../share/heronfarm/ruffle" (an installation); empty when neither holds ruffle.js.
QString FindFlashPlayerFiles(const QString& programDir);

// Lets the pages of `profile` play Flash content with Ruffle, served from `filesDir` under the
// program's own URL scheme: a page gets the player only when it holds Flash content, and a pane
// sent straight to a movie shows it full-pane under the movie's own address.
void InstallFlashEmulation(QWebEngineProfile* profile, const QString& filesDir);

// The scheme Ruffle's files are served under; registered before the application starts.
inline constexpr const char* kFlashPlayerScheme = "heronfarm-flash";

}  // namespace heronfarm
