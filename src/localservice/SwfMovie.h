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

// A read-only, unselectable line of text in the player's own sans-serif font (a device font, no
// outlines in the movie), in pixels from the stage's top left corner. It shows the value of the
// variable `variableName` of the movie's timeline whenever that changes, `initialText` until then.
// Strings are UTF-8 and must not hold a NUL character.
struct SwfTextField {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SwfColor color;
    int fontHeight = 12;  // pixels
    std::string variableName;
    std::string initialText;
};

// An ActionScript 1 call the movie makes once, when its first frame shows. Addresses are UTF-8,
// relative ones resolved against the page's address, and must not hold a NUL character.
struct SwfAction {
    enum class Kind {
        // loadMovieNum(url, level): plays the movie at `url` in level `level` above this one;
        // only the first movie's background colour counts.
        kLoadMovieNum,
        // loadVariablesNum(url, level): sets the url-encoded variables that `url` answers
        // ("name=value&...") on the timeline of level `level` (0: this movie).
        kLoadVariablesNum,
    };
    Kind kind = Kind::kLoadMovieNum;
    std::string url;
    int level = 0;
};

// A still, one-frame movie: a background colour, rectangles drawn in order, the later above,
// text fields above them, and calls made once it shows.
struct SwfMovieModel {
    int width = 0;  // stage size in pixels
    int height = 0;
    int framesPerSecond = 12;
    SwfColor background;
    std::vector<SwfRectangle> rectangles;
    std::vector<SwfTextField> textFields;
    std::vector<SwfAction> actions;
};

// The movie as an uncompressed SWF file (version 10): the header, SetBackgroundColor, one
// DefineShape and PlaceObject2 per rectangle; with text fields one DefineFont2 naming the device
// font "_sans" and a DefineEditText and PlaceObject2 per field; with calls one DoAction; then
// ShowFrame and End.
std::string SwfMovie(const SwfMovieModel& model);

}  // namespace heronfarm
