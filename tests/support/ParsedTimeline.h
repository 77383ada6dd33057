// ParsedTimeline: a timeline text's tracks, as the demo would hold them, for
// tests that start from a text; a text that does not parse fails the test.
#pragma once

#include "time/TimelineParser.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<TrackContainer> parsedTimeline(const std::string& text) {
    auto tracks = std::make_unique<TrackContainer>();
    TimelineParser parser;
    EXPECT_TRUE(parser.parse(text, *tracks)) << parser.getError();
    return tracks;
}
