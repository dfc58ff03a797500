/*
 * Checks IsFlashMovie against pairs of MIME type and request path.
 */
#include <gtest/gtest.h>

#include "panes/FlashContent.h"

namespace heronfarm {
namespace {

TEST(FlashContent, MoviesAreKnownByTheirTypeOrByName) {
    struct Case {
        const char* mimeType;
        const char* path;
        bool movie;
    };
    // A Flash type wins whatever the path, matched without case and ignoring parameters. A generic
    // or empty type falls back to an .swf ending matched without case. A named non-Flash type such
    // as image/png is never a movie, and a bare ".swf" path is not either.
    for (const Case& c : {
             Case{"application/x-shockwave-flash", "/sunacre/sunacre.swf", true},
             Case{"application/x-shockwave-flash", "/game", true},
             Case{"Application/X-Shockwave-Flash; charset=binary", "/game", true},
             Case{"application/futuresplash", "/a.spl", true},
             Case{"application/octet-stream", "/dorvane/third/sunacre/sunacre.swf", true},
             Case{"", "/FARM.SWF", true},
             Case{"application/octet-stream", "/farm.swf.zip", false},
             Case{"application/octet-stream", "/setup.exe", false},
             Case{"application/zip", "/farm.swf", false},
             Case{"image/png", "/farm.swf", false},
             Case{"", ".swf", false},
             Case{"text/plain", "/notes.txt", false},
         }) {
        EXPECT_EQ(IsFlashMovie(c.mimeType, c.path), c.movie) << c.mimeType << " " << c.path;
    }
}

}  // namespace
}  // namespace heronfarm
