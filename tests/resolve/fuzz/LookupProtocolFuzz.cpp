// SPDX-License-Identifier: MIT
#include "resolve/LookupProtocol.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Feeds arbitrary bytes to the reader of the helper's stream, as the window
// reads it, and checks the promises the client relies on:
//  - the stream gives the same messages and ends in the same state whatever
//    pieces it arrives in (the first input byte chooses the piece size);
//  - every message read is exactly its own frame: encoding the messages read
//    gives back the bytes they came from, so nothing is taken from the
//    stream that the frame format does not allow;
//  - a broken stream gives nothing more.
namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

struct Outcome
{
    std::string frames; // the messages read, encoded again
    int messages = 0;
    bool broken = false;
    bool partial = false;
};

Outcome readInPieces(std::string_view stream, std::size_t piece)
{
    LookupProtocol::Reader reader;
    Outcome outcome;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        reader.append(stream.substr(at, piece));
        while (std::optional<LookupProtocol::Message> message = reader.next()) {
            require(!outcome.broken, "nothing is read after the stream broke");
            LookupProtocol::encode(*message, outcome.frames);
            ++outcome.messages;
        }
        outcome.broken = outcome.broken || reader.broken();
    }
    outcome.broken = reader.broken();
    outcome.partial = reader.partial();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    const Outcome whole = readInPieces(stream, std::max<std::size_t>(stream.size(), 1));
    const Outcome pieces = readInPieces(stream, piece);
    require(pieces.frames == whole.frames && pieces.messages == whole.messages,
            "the same messages whatever the pieces");
    require(pieces.broken == whole.broken, "the same end whatever the pieces");

    require(stream.starts_with(whole.frames), "each message is its own frame");
    if (!whole.broken && !whole.partial)
        require(whole.frames.size() == stream.size(), "a whole stream is all messages");
    return 0;
}
