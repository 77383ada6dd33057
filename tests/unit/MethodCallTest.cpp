/*
 * Checks the parser that splits a text such as go(a, b) into a method name and argument strings,
 * and the step that hands them on as a ParameterGroup. One table pairs accepted texts with their
 * parts, the other pairs refused texts with the exact reason. The last test reads parsed arguments
 * back by key.
 */
#include "script/MethodCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct GoodCall {
    const char* text;
    const char* name;
    std::vector<std::string> arguments;
};

// Spaces around the name and the arguments are dropped, and blank parentheses mean no arguments,
// not one empty argument. Numbers and bracketed words stay plain strings.
TEST(MethodCall, ReadsTheNameAndTheArguments) {
    const GoodCall calls[] = {
        {"setBuffers(offscreen, offscreen2)", "setBuffers", {"offscreen", "offscreen2"}},
        {"  setBuffers ( a ,b )  ", "setBuffers", {"a", "b"}},
        {"go()", "go", {}},
        {"go(  )", "go", {}},
        {"_fade2(1.0,-2.5,true)", "_fade2", {"1.0", "-2.5", "true"}},
        {"pick(graphics[logo])", "pick", {"graphics[logo]"}},
    };
    for (const GoodCall& c : calls) {
        SCOPED_TRACE(c.text);
        MethodCall call;
        std::string error;
        ASSERT_TRUE(call.parse(c.text, error)) << error;
        EXPECT_EQ(call.getName(), c.name);
        EXPECT_EQ(call.getArguments(), c.arguments);
    }
}

struct BadCall {
    const char* text;
    const char* error;
};

// A ')' that comes before the '(' counts as missing parentheses. In a(b) the inner pair belongs to
// the argument, so the whole of it is reported and not text after the first ')'.
TEST(MethodCall, RefusesMalformedTextsWithTheReason) {
    const BadCall calls[] = {
        {"setBuffers", "the arguments must stand in parentheses"},
        {"setBuffers(a, b", "the arguments must stand in parentheses"},
        {"setBuffers a, b)", "the arguments must stand in parentheses"},
        {"set)Buffers(a", "the arguments must stand in parentheses"},
        {"", "the arguments must stand in parentheses"},
        {"(a, b)", "no method name"},
        {"   (a)", "no method name"},
        {"set Buffers(a, b)", "'set Buffers' is not a method name"},
        {"2fade(a)", "'2fade' is not a method name"},
        {"set-buffers(a)", "'set-buffers' is not a method name"},
        {"setBuffers(a, b) now", "text after ')'"},
        {"setBuffers(a, b);x", "text after ')'"},
        {"setBuffers(a, , b)", "an empty argument"},
        {"setBuffers(a,)", "an empty argument"},
        {"setBuffers(,)", "an empty argument"},
        {"setBuffers(off screen, b)", "argument 'off screen' is not a plain word"},
        {"setBuffers(a(b), c)", "argument 'a(b)' is not a plain word"},
    };
    for (const BadCall& c : calls) {
        SCOPED_TRACE(c.text);
        MethodCall call;
        std::string error;
        EXPECT_FALSE(call.parse(c.text, error));
        EXPECT_EQ(error, c.error);
        // Nothing of a refused text may be kept, even when its name was well formed, as in
        // setBuffers(a,).
        EXPECT_EQ(call.getName(), "");
        EXPECT_TRUE(call.getArguments().empty());
    }
}

TEST(MethodCall, HandsTheArgumentsOnFromKeyP2) {
    MethodCall call;
    std::string error;
    ASSERT_TRUE(call.parse("setBuffers(offscreen, offscreen2)", error));
    const ParameterGroup parameters = call.toParameters();
    EXPECT_EQ(parameters.getName(), "setBuffers");
    // The name is not counted. Argument n, counted from 0, has the key p(n + 2), and a key past
    // the last gives the text NULL.
    EXPECT_EQ(parameters.count(), 2);
    EXPECT_EQ(parameters.get("p2"), "offscreen");
    EXPECT_EQ(parameters.get("p3"), "offscreen2");
    EXPECT_EQ(parameters.get("p4"), "NULL");
}

}  // namespace
