// The request parser gives the same result whether a request arrives whole or in slices.
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "localservice/HttpMessage.h"

using namespace heronfarm;

namespace {

struct Outcome {
    std::vector<HttpRequest> requests;
    int errorStatus = 0;
};

// Feeds the stream in slices of the given sizes (cycled), taking requests one after another as a
// connection does.
Outcome Parse(std::string_view stream, const std::vector<std::size_t>& slices) {
    Outcome outcome;
    RequestParser parser;
    std::size_t next = 0;
    while (!stream.empty()) {
        std::string_view slice = stream.substr(0, slices[next++ % slices.size()]);
        stream.remove_prefix(slice.size());
        while (!slice.empty()) {
            slice.remove_prefix(parser.Feed(slice));
            if (parser.state() == RequestParser::State::kError) {
                outcome.errorStatus = parser.errorStatus();
                return outcome;
            }
            if (parser.state() == RequestParser::State::kComplete) {
                outcome.requests.push_back(parser.request());
                parser.Reset();
            }
        }
    }
    return outcome;
}

bool Same(const Outcome& a, const Outcome& b) {
    if (a.errorStatus != b.errorStatus || a.requests.size() != b.requests.size()) return false;
    for (std::size_t i = 0; i < a.requests.size(); ++i) {
        const HttpRequest& x = a.requests[i];
        const HttpRequest& y = b.requests[i];
        if (x.method != y.method || x.target != y.target || x.version != y.version ||
            x.headers != y.headers || x.body != y.body) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the slicing; the rest is the stream.
    const std::vector<std::size_t> slices = {std::size_t{data[0]} % 7 + 1,
                                             std::size_t{data[1]} % 13 + 1};
    const std::string_view stream = fuzz::AsText(data + 2, size - 2);
    const Outcome whole = Parse(stream, {stream.size() + 1});
    if (!Same(whole, Parse(stream, slices)) || !Same(whole, Parse(stream, {1}))) std::abort();
    return 0;
}
