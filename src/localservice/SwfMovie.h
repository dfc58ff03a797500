#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace heronfarm {

struct SwfColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// A filled rectangle, in pixels from the stage's top left corner.
struct SwfRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SwfColor color;
};

// A still, one-frame movie: a background colour and rectangles drawn in order, the later above.
struct SwfMovieModel {
    int width = 0;  // stage size in pixels
    int height = 0;
    int framesPerSecond = 12;
    SwfColor background;
    std::vector<SwfRectangle> rectangles;
};

// The movie as an uncompressed SWF file (version 10): the header, SetBackgroundColor, one
// DefineShape and PlaceObject2 per rectangle, ShowFrame and End.
std::string SwfMovie(const SwfMovieModel& model);

}  // namespace heronfarm
